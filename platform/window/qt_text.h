// Every conversion between the program's byte strings and Qt's strings. The program's strings are
// in the locale's code page; paths round-trip byte for byte through the file-name encoding.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

#include "platform/path_display.h"

inline QString FromAnsi(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToAnsi(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString FromPath(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string ToPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A path as the user sees it, decoded, never alike for two paths (it stays bytes in the item).
inline QString ShownPath(std::string_view path) { return FromAnsi(PathForDisplay(path)); }

// In the text view a CR LF pair is a line break; a lone CR stays inside its line.
inline QString ToViewText(std::string_view text) {
  QString view = FromAnsi(text);
  view.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return view;
}

inline std::string FromViewText(const QString& view) {
  QString text = view;
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return ToAnsi(text);
}
