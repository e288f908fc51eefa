#include "engine/job.h"

#include <unistd.h>

#include <new>

#include "engine/deep_recovery.h"
#include "engine/delivery.h"
#include "engine/errors.h"
#include "engine/fileex.h"
#include "engine/messages.h"
#include "engine/output_file.h"
#include "engine/platform/utf16.h"
#include "engine/report.h"
#include "engine/scanner.h"
#include "engine/strings/string_table.h"
#include "engine/temp_names.h"
#include "engine/writer.h"

namespace korva {

namespace {

constexpr size_t kMaxDescription = 4095;

std::u16string Described(std::u16string description) {
  if (description.empty()) return LoadEngineString(kStrNoErrorMessage);
  if (description.size() > kMaxDescription) description.resize(kMaxDescription);
  return description;
}

void ReportFileError(CCommunicator& channel, const FileError& error) {
  const std::u16string text = FormatEngineText(LoadEngineString(kStrErrorFile),
                                               {FormatArg(Described(error.Description()))});
  channel.SendText(MSG_ERROR_LINE, text);
  if (error.cause() == FileErrorCause::kSharingViolation)
    SendFormattedMessage(channel, MSG_USER_MESSAGE, kStrShareViolation, {FormatArg(error.path())});
  else
    channel.SendText(MSG_USER_MESSAGE, text);
}

void ReportDescribedError(CCommunicator& channel, const std::u16string& description) {
  const std::u16string text =
      FormatEngineText(LoadEngineString(kStrErrorGeneral), {FormatArg(Described(description))});
  channel.SendText(MSG_ERROR_LINE, text);
  channel.SendText(MSG_USER_MESSAGE, text);
}

void ReportUnknownError(CCommunicator& channel) {
  const std::u16string where = LoadStringByUserLocale(kStrWholeProcess);
  SendFormattedMessage(channel, MSG_ERROR_LINE, kStrErrorUnknown, {FormatArg(where)});
  SendFormattedMessage(channel, MSG_USER_MESSAGE, kStrErrorUnknown, {FormatArg(where)});
}

}  // namespace

int32_t RunRepair(const std::u16string& sourcePath, const std::u16string& destinationPath,
                  const TOptionsStruct& options, CFITFile5& session) {
  CCommunicator& channel = *session.channel;
  CFileEx source;
  OutputFile output;
  std::u16string tempPath;

  SetEngineReservedValue(options.dwReserved);
  SetEngineLanguage(options.wLangID);

  uint32_t count = 0;
  bool delivered = false;
  channel.ReportProgress(0);

  try {
    channel.Send(MSG_START, reinterpret_cast<uintptr_t>(sourcePath.c_str()));

    FileErrorCause cause = FileErrorCause::kGeneric;
    if (!source.Open(sourcePath, platform::kOpenRead | platform::kOpenDenyWrite, &cause))
      throw FileError(cause, sourcePath);

    const std::u16string tempDir = GetTempDirectory();
    const bool created =
        CreateUniqueTempFile(output, tempDir, u"KORVA", u"FIT", u"LOG", platform::kOpenDenyWrite);
    tempPath = created ? output.GetFilePath() : MakeUniqueTempName(tempDir, u"KORVA", u"FIT");

    if (created) {
      session.segments.clear();
      SendStartLogLine(channel);
      if (options.dwReserved & KORVA_OPTION_DEEP_RECOVERY) {
        count = DeepRepair(session, source, output);
      } else {
        ScanSource(session, source);
        count = WriteRepaired(session, source, output);
      }
      output.Close();
    }

    // Replacing a user's file with an empty repair would lose data, so a run
    // that recovered nothing leaves the destination alone.
    bool moved = false;
    if (count != 0) {
      moved = DeliverRepairedFile(tempPath, destinationPath, source);
      delivered = true;
    }

    // The report reads the repaired bytes wherever they now are.
    const std::u16string reportPath = ReplaceExtension(tempPath, u".LOG");
    CFITDecoder decoder;
    decoder.DecodeToLog(moved ? destinationPath : tempPath, reportPath, channel);

    if (created && !moved) ::unlink(platform::ToUtf8(tempPath).c_str());
    channel.SendText(MSG_REPORT_READY, reportPath);
    source.Close();
  } catch (const FileError& error) {
    ReportFileError(channel, error);
  } catch (const std::bad_alloc&) {
    ReportDescribedError(channel, LoadEngineString(kStrOutOfMemory));
  } catch (const EngineError& error) {
    ReportDescribedError(channel, error.Description());
  } catch (...) {
    ReportUnknownError(channel);
  }

  // A repair whose file never reached the destination recovered nothing for
  // the user, whatever the writer counted.
  if (!delivered) count = 0;
  channel.Send(MSG_FINISHED, reinterpret_cast<uintptr_t>(&count));
  channel.ReportProgress(100);
  return count != 0 ? 1 : 0;
}

}  // namespace korva
