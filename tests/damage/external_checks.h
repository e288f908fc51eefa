// Outside readers of FIT files that the damage suite holds repaired files up
// to: the official FIT JavaScript SDK's integrity check and gpsbabel.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace korva::test {

// One node process for a whole run, asked about one file at a time.
class FitSdkChecker {
 public:
  // `sdkRoot` holds node_modules/@garmin/fitsdk; `script` is fitsdk_integrity.mjs.
  FitSdkChecker(const std::filesystem::path& sdkRoot, const std::filesystem::path& script);
  ~FitSdkChecker();
  FitSdkChecker(const FitSdkChecker&) = delete;
  FitSdkChecker& operator=(const FitSdkChecker&) = delete;

  bool available() const { return ready_; }
  const std::string& unavailableReason() const { return reason_; }
  // "OK", or "FAIL <why>". Checks the header and the CRCs; with `readAll`
  // the SDK also decodes every message, as a strict reader would.
  std::string Check(const std::filesystem::path& file, bool readAll = false);

 private:
  pid_t pid_ = -1;
  FILE* requests_ = nullptr;
  FILE* answers_ = nullptr;
  bool ready_ = false;
  std::string reason_;
};

bool GpsbabelAvailable();
// True when `gpsbabel -i garmin_fit -f FILE... -o gpx -F /dev/null` succeeds.
bool GpsbabelReads(const std::vector<std::filesystem::path>& files);

}  // namespace korva::test
