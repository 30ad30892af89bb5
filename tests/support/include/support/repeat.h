// A text made of one unit repeated, for long lines and runs of line breaks in the tests.
#pragma once

#include <cstddef>
#include <string>

std::string Repeat(const std::string& unit, std::size_t count);
