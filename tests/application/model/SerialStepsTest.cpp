#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/SerialSteps.h"

namespace Kestrix::PDF::Testing {
namespace {

// Steps that end at once and steps that end later (as engine answers do) keep the order asked;
// a late or second `done` disturbs nothing.
TEST(SerialStepsTest, EachStepStartsWhenTheOneBeforeItEnded) {
    auto steps = std::make_unique<SerialSteps>();
    std::vector<int> started;
    std::vector<SerialSteps::Done> later;
    const auto atOnce = [&](int number) {
        return [&, number](SerialSteps::Done done) {
            started.push_back(number);
            done();
        };
    };
    const auto endingLater = [&](int number) {
        return [&, number](SerialSteps::Done done) {
            started.push_back(number);
            later.push_back(done);
        };
    };
    steps->Add(atOnce(1));
    steps->Add(endingLater(2));
    steps->Add(atOnce(3));
    steps->Add(endingLater(4));
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_TRUE(steps->IsBusy());

    later[0]();
    later[0]();  // ends nothing more
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(steps->IsBusy());

    steps->Add(atOnce(5));
    EXPECT_EQ(started.size(), 4u);
    later[1]();
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(steps->IsBusy());

    steps->Add(endingLater(6));
    steps.reset();
    later[2]();  // the steps went first
    EXPECT_EQ(started.size(), 6u);
}

}  // namespace
}  // namespace Kestrix::PDF::Testing
