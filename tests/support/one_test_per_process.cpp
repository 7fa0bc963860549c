// Linked into a suite whose tests run the whole program, which keeps its
// state in static storage from the start of the process to its end: such a
// test holds only as the first of its process. A second one is refused
// before it runs, so that a run of the whole binary says why instead of
// failing on leftovers of the test before.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class OneTestPerProcess : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        if (first_ == nullptr) {
            first_ = &test;
            return;
        }
        std::fprintf(stderr,
                     "\n%s.%s refused: the tests of this suite each need a process of their own, "
                     "as the program they run keeps its state for a whole process; %s.%s ran "
                     "here already. Run one test at a time (--gtest_filter), as ctest does.\n",
                     test.test_suite_name(), test.name(), first_->test_suite_name(),
                     first_->name());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    const ::testing::TestInfo* first_ = nullptr;
};

const bool kRefusesASecondTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new OneTestPerProcess);
    return true;
}();

}  // namespace
