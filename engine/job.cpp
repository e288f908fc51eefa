#include "engine/job.h"

#include <unistd.h>

#include <new>
#include <optional>
#include <string_view>

#include "engine/deep/deep_recovery.h"
#include "engine/format/well_formed.h"
#include "engine/io/delivery.h"
#include "engine/io/fileex.h"
#include "engine/io/output_file.h"
#include "engine/io/platform/utf16.h"
#include "engine/io/temp_names.h"
#include "engine/messages/errors.h"
#include "engine/messages/messages.h"
#include "engine/messages/strings/string_table.h"
#include "engine/report/report.h"
#include "engine/scan/scan_repair.h"

namespace korva {

namespace {

constexpr size_t kMaxDescription = 4095;

// A path cut in its middle to at most `keep` characters, so that what the
// text says about the path still fits.
std::u16string ShortenedPath(const std::u16string& path, size_t keep) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (path.size() <= keep) return path;
  if (keep <= kEllipsis.size()) return std::u16string(kEllipsis.substr(0, keep));
  const size_t head = (keep - kEllipsis.size()) / 2;
  const size_t tail = keep - kEllipsis.size() - head;
  return path.substr(0, head) + std::u16string(kEllipsis) + path.substr(path.size() - tail);
}

std::u16string Described(std::u16string description) {
  if (description.empty()) return LoadEngineString(kStrNoErrorMessage);
  if (description.size() > kMaxDescription) description.resize(kMaxDescription);
  return description;
}

// A file error's description within the cap: a long path gives way in its
// middle, so that the cause is never cut off.
std::u16string DescribedFileError(const FileError& error, size_t cap = kMaxDescription) {
  const std::u16string text = error.Description();
  if (text.size() <= cap) return Described(text);
  const size_t excess = text.size() - cap;
  const size_t keep = error.path().size() > excess ? error.path().size() - excess : 0;
  return Described(DescribeFileError(error.cause(), ShortenedPath(error.path(), keep)));
}

void ReportFileError(CCommunicator& channel, const FileError& error) {
  const std::u16string text =
      FormatEngineText(LoadEngineString(kStrErrorFile), {FormatArg(DescribedFileError(error))});
  channel.SendText(MSG_ERROR_LINE, text);
  if (error.cause() == FileErrorCause::kSharingViolation)
    SendFormattedMessage(channel, MSG_USER_MESSAGE, kStrShareViolation, {FormatArg(error.path())});
  else
    channel.SendText(MSG_USER_MESSAGE, text);
}

// Names what failed (the temporary folder, or the destination), then why,
// then where the repaired file stays when it was kept. Each path gets a share
// of the cap, so that all three parts survive.
void ReportOutputError(CCommunicator& channel, const OutputError& error) {
  constexpr size_t kShare = kMaxDescription / 3;
  const bool temporary = error.stage() == OutputError::Stage::kTemporary;
  std::u16string text =
      FormatEngineText(LoadEngineString(temporary ? kStrCannotWriteTemp : kStrCannotSaveAs),
                       {FormatArg(ShortenedPath(error.place(), kShare))});
  text += u" " + DescribedFileError(error.cause(), kShare);
  if (!error.keptAt().empty())
    text += u" " + FormatEngineText(LoadEngineString(kStrRepairKeptAt),
                                    {FormatArg(ShortenedPath(error.keptAt(), kShare))});
  channel.SendText(MSG_ERROR_LINE, text);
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

// Runs a step that writes into the temporary folder: its file errors are
// told as the temporary folder's.
template <typename Step>
auto InTemporaryFolder(const std::u16string& folder, Step step) {
  try {
    return step();
  } catch (const FileError& error) {
    throw OutputError(OutputError::Stage::kTemporary, folder, error);
  }
}

// What the repair kept and skipped; the intact check reads the source once
// more, so it runs only where nothing was skipped.
KorvaRecoverySummary Summarize(SourceCoverage& coverage, CFileEx& source, uint32_t count) {
  KorvaRecoverySummary summary{};
  summary.sourceBytes = source.GetLength();
  coverage.Finish(summary.sourceBytes);
  summary.skippedBytes = coverage.skippedBytes();
  summary.skippedStretches = coverage.skippedStretches();
  summary.messages = count;
  summary.intact = count != 0 && summary.skippedBytes == 0 && IsWellFormedFit(source) ? 1 : 0;
  return summary;
}

ExistingDestination ExistingPolicy(uint32_t reserved, bool stopped) {
  // A stopped run's file is partial: it never takes the place of a whole one.
  if (stopped) return ExistingDestination::kKeep;
  if (reserved & KORVA_OPTION_KEEP_EXISTING) return ExistingDestination::kRefuse;
  return ExistingDestination::kReplace;
}

}  // namespace

int32_t RunRepair(const std::u16string& sourcePath, const std::u16string& destinationPath,
                  const TOptionsStruct& options, CFITFile5& session) {
  CCommunicator& channel = *session.channel;
  CFileEx source;
  OutputFile output;
  platform::PlatformFile report;

  SetEngineReservedValue(options.dwReserved);
  SetEngineLanguage(options.wLangID);

  uint32_t count = 0;
  bool delivered = false;
  bool failed = false;
  std::optional<KorvaRecoverySummary> summary;
  // The reserved report file until it is announced: removed when the run
  // ends without announcing it, so no report stays that nobody will show.
  std::string unannouncedReport;
  channel.ReportProgress(0);

  try {
    channel.Send(MSG_START, reinterpret_cast<uintptr_t>(sourcePath.c_str()));

    FileErrorCause cause = FileErrorCause::kGeneric;
    if (!source.Open(sourcePath, platform::kOpenRead | platform::kOpenDenyWrite, &cause))
      throw FileError(cause, sourcePath);

    // The repaired file and its report are reserved together, before any
    // work: a folder that cannot take them ends the run with its name.
    const std::u16string tempDir = GetTempDirectory();
    if (const int error = CreateUniqueTempFiles(output, report, tempDir, u"KORVA", u"FIT", u"LOG",
                                                platform::kOpenDenyWrite))
      throw OutputError(OutputError::Stage::kTemporary, tempDir,
                        FileError::FromErrno(error, tempDir));
    const std::u16string tempPath = output.GetFilePath();
    const std::u16string reportPath = report.GetFilePath();
    unannouncedReport = platform::ToUtf8(reportPath);

    session.segments.clear();
    session.coverage.Reset();
    SendStartLogLine(channel);
    count = InTemporaryFolder(tempDir, [&] {
      const uint32_t written = (options.dwReserved & KORVA_OPTION_DEEP_RECOVERY)
                                   ? DeepRepair(session, source, output)
                                   : RepairByScan(session, source, output);
      output.Close();
      return written;
    });
    if (!channel.StopWasAsked()) summary = Summarize(session.coverage, source, count);

    // Replacing a user's file with an empty repair would lose data, so a run
    // that recovered nothing leaves the destination alone.
    Delivered where = Delivered::kKeptExisting;
    if (count != 0) {
      try {
        where = DeliverRepairedFile(tempPath, destinationPath, source,
                                    ExistingPolicy(options.dwReserved, channel.StopWasAsked()));
      } catch (const FileError& error) {
        throw OutputError(OutputError::Stage::kDestination, destinationPath, error, tempPath);
      }
      if (where == Delivered::kKeptExisting)
        SendFormattedMessage(channel, MSG_LOG_LINE, kStrStoppedNotSaved,
                             {FormatArg(destinationPath)});
      else
        delivered = true;
    }
    const bool moved = where == Delivered::kRenamed;

    // The report reads the repaired bytes wherever they now are.
    const bool reported = InTemporaryFolder(tempDir, [&] {
      CFITDecoder decoder;
      const bool written = decoder.DecodeToLog(moved ? destinationPath : tempPath,
                                               report.Descriptor(), reportPath, channel);
      report.Close();
      return written;
    });

    if (!moved) ::unlink(platform::ToUtf8(tempPath).c_str());
    if (reported) {
      channel.SendText(MSG_REPORT_READY, reportPath);
      unannouncedReport.clear();
    }
    source.Close();
  } catch (const OutputError& error) {
    failed = true;
    ReportOutputError(channel, error);
  } catch (const FileError& error) {
    failed = true;
    ReportFileError(channel, error);
  } catch (const std::bad_alloc&) {
    failed = true;
    ReportDescribedError(channel, LoadEngineString(kStrOutOfMemory));
  } catch (const EngineError& error) {
    failed = true;
    ReportDescribedError(channel, error.Description());
  } catch (...) {
    failed = true;
    ReportUnknownError(channel);
  }

  report.Abort();
  if (!unannouncedReport.empty()) ::unlink(unannouncedReport.c_str());

  // A repair whose file never reached the destination recovered nothing for
  // the user, whatever the writer counted.
  if (!delivered) count = 0;
  if (summary && !failed) {
    summary->messages = count;
    channel.Send(MSG_RECOVERY_SUMMARY, reinterpret_cast<uintptr_t>(&*summary));
  }
  channel.Send(MSG_FINISHED, reinterpret_cast<uintptr_t>(&count));
  channel.ReportProgress(100);
  return count != 0 ? 1 : 0;
}

}  // namespace korva
