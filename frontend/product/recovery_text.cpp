/*
 * Turns the engine's recovery summary into catalogue texts. RecoveryExtentOf sorts a summary into
 * one of four extents, which choose both the lead of the success report and whether the statement
 * mentions skipped bytes. SkippedPercent gives the rounded share that the skipped texts show.
 */
#include "frontend/product/recovery_text.h"

#include <algorithm>
#include <cmath>

#include "frontend/framework/lang_strings.h"

namespace korva::front {

TRecoveryExtent RecoveryExtentOf(const KorvaRecoverySummary& summary) {
  // Intact is checked first, so it wins even when bytes were skipped; after that, zero skipped
  // bytes rules out both skipped extents.
  if (summary.intact != 0) return TRecoveryExtent::Intact;
  if (summary.skippedBytes == 0) return TRecoveryExtent::NothingSkipped;
  // skipped * 2 >= source, without the overflow.
  if (summary.skippedBytes >= summary.sourceBytes - summary.sourceBytes / 2)
    return TRecoveryExtent::MostlyLost;
  return TRecoveryExtent::PartSkipped;
}

int SkippedPercent(const KorvaRecoverySummary& summary) {
  // An empty source gives 0, which avoids dividing by zero; skipping at least the whole source
  // gives 100.
  if (summary.sourceBytes == 0 || summary.skippedBytes == 0) return 0;
  if (summary.skippedBytes >= summary.sourceBytes) return 100;
  // For 5,120 of 812,000 bytes the share is about 0.63, which rounds to 1.
  const double share =
      static_cast<double>(summary.skippedBytes) * 100.0 / static_cast<double>(summary.sourceBytes);
  // Rounded, but a trace of loss is not "0%" and a trace of data not "100%".
  return std::clamp(static_cast<int>(std::lround(share)), 1, 99);
}

QString RecoveryStatement(const KorvaRecoverySummary& summary, const TLangStrings& strings) {
  const qulonglong messages = summary.messages;
  switch (RecoveryExtentOf(summary)) {
    case TRecoveryExtent::Intact:
      return FormatCatalogueText(strings.SRecoveredIntact, {messages});
    case TRecoveryExtent::NothingSkipped:
      return FormatCatalogueText(strings.SRecoveredNothingSkipped, {messages});
    case TRecoveryExtent::PartSkipped:
    case TRecoveryExtent::MostlyLost:
      break;
  }
  // The skipped texts receive, in this order, messages, skipped bytes, source bytes, percent and
  // stretches.
  const QVariantList args = {messages, qulonglong{summary.skippedBytes},
                             qulonglong{summary.sourceBytes}, SkippedPercent(summary),
                             qulonglong{summary.skippedStretches}};
  return FormatCatalogueText(
      summary.skippedStretches == 1 ? strings.SRecoveredSkippedOnePlace : strings.SRecoveredSkipped,
      args);
}

QString RecoverySuccessReport(const QString& fileName, const KorvaRecoverySummary& summary,
                              const TLangStrings& strings) {
  QString lead;
  switch (RecoveryExtentOf(summary)) {
    case TRecoveryExtent::Intact:
    case TRecoveryExtent::NothingSkipped:
      lead = FormatCatalogueText(strings.SRepairSuccessReport, {fileName});
      break;
    case TRecoveryExtent::PartSkipped:
      lead = FormatCatalogueText(strings.SRepairPartSkippedReport,
                                 {fileName, SkippedPercent(summary)});
      break;
    case TRecoveryExtent::MostlyLost:
      lead =
          FormatCatalogueText(strings.SRepairMostlyLostReport, {fileName, SkippedPercent(summary)});
      break;
  }
  // The statement is plain text, so it is escaped before it is joined to the lead; the caller has
  // already escaped fileName.
  return lead + RecoveryStatement(summary, strings).toHtmlEscaped();
}

}  // namespace korva::front
