// Linked into every test program: a headless harness whose game thread did
// not end fails the test that was running.
#include <gtest/gtest.h>

#include <string>

namespace tsukimado::testing {

void ReportHarnessFailure(const std::string& what);
void ReportHarnessFailure(const std::string& what) { ADD_FAILURE() << what; }

}  // namespace tsukimado::testing
