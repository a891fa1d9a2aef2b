#pragma once

#include <QString>

// The version box's text for the version the build gives the program (the project's version in
// CMake), so that raising the version needs no test changed.
inline const QString kProjectVersionText = QStringLiteral("Version" KAKEDORI_PROJECT_VERSION);
