/*
 * Pairs each input with its destination and stops the run at the first destination that matches an
 * input or an earlier destination. Each name becomes a FileIdentity. SameFile treats two
 * identities as one file when their device and inode agree or their normalised paths do.
 */
#include "cli/repair_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "cli/output_names.h"

namespace korva::cli {
namespace {

namespace fs = std::filesystem;

struct FileIdentity {
  std::optional<std::pair<dev_t, ino_t>> inode;  // when the file exists
  fs::path normal;                               // empty for standard output
};

// Links in the existing part of the path are resolved, "." and ".." removed.
fs::path NormalPath(const std::string& name) {
  std::error_code error;
  // When resolving fails, the absolute path is only normalised lexically, without following any
  // links.
  fs::path path = fs::weakly_canonical(fs::absolute(name, error), error);
  if (error) path = fs::absolute(name, error).lexically_normal();
  return path;
}

FileIdentity IdentityOf(const std::string& name) {
  FileIdentity identity;
  struct stat info {};
  // Standard output has no path, so its normal stays empty and it can match only by inode.
  if (name == kStandardOutput) {
    // Only a regular file behind standard output can be one of the inputs.
    if (fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode))
      identity.inode = {info.st_dev, info.st_ino};
    return identity;
  }
  if (stat(name.c_str(), &info) == 0) identity.inode = {info.st_dev, info.st_ino};
  identity.normal = NormalPath(name);
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.inode && b.inode && *a.inode == *b.inode) return true;
  // Empty paths never count as equal, so two standard outputs match only when both are open on the
  // same regular file.
  return !a.normal.empty() && a.normal == b.normal;
}

std::string Shown(const std::string& name) {
  return name == kStandardOutput ? "standard output" : "'" + name + "'";
}

}  // namespace

RepairPlan PlanRepairs(const Options& options) {
  RepairPlan plan;
  std::vector<FileIdentity> inputs;
  for (const std::string& source : options.files) {
    plan.repairs.push_back({source, options.output ? *options.output : DefaultOutputName(source)});
    inputs.push_back(IdentityOf(source));
  }
  std::vector<FileIdentity> outputs;
  for (const PlannedRepair& repair : plan.repairs) {
    const FileIdentity output = IdentityOf(repair.destination);
    // The loop covers this repair's own source, so an output equal to its own input is caught
    // here. The message says "itself" only when the two names match as typed.
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (!SameFile(output, inputs[i])) continue;
      const std::string& input = plan.repairs[i].source;
      plan.error =
          "the output " + Shown(repair.destination) + " of '" + repair.source + "' is " +
          (input == repair.source ? "that input file itself" : "the input file '" + input + "'") +
          "; nothing was repaired";
      // Returning here leaves repairs filled in with the error set, and RunRepairCommand checks
      // the error before using them.
      return plan;
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
      if (!SameFile(output, outputs[i])) continue;
      plan.error = "'" + plan.repairs[i].source + "' and '" + repair.source +
                   "' would both be repaired to " + Shown(repair.destination) +
                   "; nothing was repaired";
      return plan;
    }
    // outputs[i] stays aligned with plan.repairs[i] because each repair appends exactly one entry
    // before the next repair is checked.
    outputs.push_back(output);
  }
  return plan;
}

}  // namespace korva::cli
