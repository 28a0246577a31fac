#pragma once
// Shortening a file path to fit a width, as the status bar shows it: folders are cut from the
// front and replaced by "...", until the path fits or only the file name is left.
#include <QString>
#include <functional>

// `width` measures a text. Paths use "/" (a leading "/" is kept; there is no drive).
QString MinimizeName(const QString& path, const std::function<int(const QString&)>& width, int maxWidth);

// Cuts the first folder of a folder part: "/a/b/" -> "/.../b/", "/.../b/" -> "/.../", "a/" -> "".
QString CutFirstDirectory(QString folder);
