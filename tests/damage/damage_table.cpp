/*
 * Turns the tallies of a damage run into a fixed-width text table and into lists of variants worth
 * a look. Row formats one tally, using Percent for shares and Ratio for passed/checked counts.
 * FormatDamageTable prints the header, the baseline row, each given row in order, a total row
 * summed with DamageTally's operator+=, and a legend. The header format and Row's format must keep
 * the same column widths, or the columns drift apart.
 */
#include "tests/damage/damage_table.h"

#include <cstdio>

namespace korva::test {
namespace {

// Returns "-" when the whole is 0, so a row with nothing counted shows no division by zero; e.g.
// Percent(1, 3) gives "33.3" and Percent(1, 3, 2) gives "33.33". snprintf truncates at the 16-byte
// buffer rather than overrunning it.
std::string Percent(size_t part, size_t whole, int decimals = 1) {
  if (whole == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.*f", decimals,
                100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

// Counts as "passed/checked", e.g. Ratio(3, 4) gives "3/4".
std::string Ratio(size_t part, size_t whole) {
  return std::to_string(part) + "/" + std::to_string(whole);
}

// %orig divides recovered by all original records, %untch by the untouched ones only, and %false
// divides by output messages with two decimals; snprintf cuts the line at 400 bytes.
std::string Row(const std::string& label, const DamageTally& t) {
  const RecoveryScore& s = t.score;
  char line[400];
  std::snprintf(line, sizeof line,
                "%-20s %8zu %7zu %6zu %9zu %9zu %9zu %7s %7s %8zu %7s %8zu %8zu %5zu %13s %7zu "
                "%7zu %13s\n",
                label.c_str(), t.variants, t.nothingRecovered, t.faults, s.originalRecords,
                s.untouchedRecords, s.recoveredUntouched,
                Percent(s.recoveredUntouched, s.originalRecords).c_str(),
                Percent(s.recoveredUntouched, s.untouchedRecords).c_str(), s.falseRecoveries,
                Percent(s.falseRecoveries, s.outputMessages, 2).c_str(), s.unjudged,
                s.damagedCopies, t.belowStandard, Ratio(t.sdkPassed, t.sdkChecked).c_str(),
                t.sdkRefused, t.sdkRefusedOriginalToo,
                Ratio(t.gpsbabelPassed, t.gpsbabelChecked).c_str());
  return line;
}

}  // namespace

// Every counter is summed, including the score through RecoveryScore's own +=; a field added to
// DamageTally but not here would be left out of the total row.
DamageTally& DamageTally::operator+=(const DamageTally& o) {
  variants += o.variants;
  nothingRecovered += o.nothingRecovered;
  faults += o.faults;
  sdkChecked += o.sdkChecked;
  sdkPassed += o.sdkPassed;
  sdkRefused += o.sdkRefused;
  sdkRefusedOriginalToo += o.sdkRefusedOriginalToo;
  belowStandard += o.belowStandard;
  gpsbabelChecked += o.gpsbabelChecked;
  gpsbabelPassed += o.gpsbabelPassed;
  score += o.score;
  return *this;
}

std::string FormatDamageTable(const std::pair<std::string, DamageTally>& baseline,
                              const std::vector<std::pair<std::string, DamageTally>>& rows) {
  char header[400];
  std::snprintf(header, sizeof header,
                "%-20s %8s %7s %6s %9s %9s %9s %7s %7s %8s %7s %8s %8s %5s %13s %7s %7s %13s\n",
                "damage", "variants", "nothing", "faults", "records", "untouched", "recovered",
                "%orig", "%untch", "false", "%false", "unjudged", "dmgcopy", "<std", "SDK ok",
                "SDKrefd", "SDKorig", "gpsbabel ok");
  std::string table = header + Row(baseline.first, baseline.second);
  // Starts at zero from the default member initializers; the baseline is never added, so the total
  // covers damaged variants only.
  DamageTally total;
  for (const auto& [label, tally] : rows) {
    table += Row(label, tally);
    total += tally;
  }
  table += Row("total damaged", total);
  table +=
      "records: records of the originals; untouched: still whole and unchanged in the damaged "
      "input;\nrecovered: untouched records the output holds; %orig = recovered/records, "
      "%untch = recovered/untouched;\nfalse: output messages taken from where no original record "
      "begins (%false: of all output messages); unjudged: from the part of a damaged original "
      "that its own walk cannot place;\ndmgcopy: from where a damaged record begins;\nnothing: "
      "repairs that recovered "
      "nothing; faults: variants failing a check of the output;\n<std: deep recovery only, "
      "variants where it kept fewer untouched records than the standard repair;\nSDK ok / "
      "gpsbabel ok: output files (chains split) passing / checked; SDKrefd: of them, those whose "
      "messages the FIT SDK refused although it reads the original;\nSDKorig: refused by the SDK, "
      "which cannot "
      "read the original either (not a fault of the repair).\n";
  return table;
}

std::string FormatVariantList(const std::string& title, const std::vector<ListedVariant>& list) {
  // An empty list still prints its title, followed by ": none".
  std::string text = title + (list.empty() ? ": none\n" : ":\n");
  for (const ListedVariant& v : list)
    text += "  " + v.row + " | " + v.original + " | " + v.variant + " | " + v.description + " | " +
            v.detail + "\n";
  return text;
}

}  // namespace korva::test
