#pragma once
// Where the program finds its language and help files: beside the program
// first, then in the installed data folder.

#include <QString>

namespace korva::front {

// The folder (for example "Lang" or "Help") below preferredRoot when given and
// present, else beside the program, else below the installed data folder;
// empty when none exists.
QString FindDataFolder(const QString& name, const QString& preferredRoot = {});

// "<folder>/<program>_<code>.<extension>", falling back to the English code
// "ENU" when the file for code is missing. Without a folder anywhere, the
// path beside the program.
QString LanguageFilePath(const QString& folderName, const QString& code, const QString& extension,
                         const QString& preferredRoot = {});

// The program's file name without folder and extension and without a
// trailing "64" ("KorvaFront" for KorvaFront64): the name of the language and
// help files.
QString ProgramBaseName();

// A program file's name without folder and without the part from its last dot.
QString ProgramFileTitle(const QString& programFile);
// The same without a trailing "64": the framework's name for its data.
QString FrameworkProgramName(const QString& programFile);

}  // namespace korva::front
