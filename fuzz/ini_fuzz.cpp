// The language-file reader takes files users download or edit by hand: any
// bytes must read without a crash, and values stay within the reader's cap.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "frontend/framework/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const korva::front::TIniFile ini = korva::front::TIniFile::FromBytes(
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  for (const char* section : {"MainForm", "StandardResStrings", "mainform", ""}) {
    const QStringList pairs = ini.ReadSectionPairs(QString::fromLatin1(section));
    for (const QString& pair : pairs) {
      const QString key = pair.section(QLatin1Char('='), 0, 0);
      const QString value = ini.ReadString(QString::fromLatin1(section), key, QStringLiteral("-"));
      if (value.size() > korva::front::TIniFile::MaxValueLength) std::abort();
    }
    ini.ReadString(QString::fromLatin1(section), QStringLiteral("SRepairTabCaption"),
                   QStringLiteral("&Repair"));
  }
  return 0;
}
