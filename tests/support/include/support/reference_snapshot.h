// What the text view should show for a file, worked out by the plain model of the reading rules
// over the file's bytes, so that a window test does not measure the reader by the reader itself.
#pragma once

#include <cstdint>
#include <string>

// The view's text for the file at path when a status call reported statusSize: the model's
// snapshot of the bytes the file holds now, or the missing-file text where the path is no
// regular file that can be read. Devices are not modelled.
std::string SnapshotOf(const std::string& path, std::int64_t statusSize);

// The same with the size the file has now.
std::string SnapshotOf(const std::string& path);
