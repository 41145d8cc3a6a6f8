/*
 * Each test feeds a ConvertationStatisticsController through its setters, makes it track something
 * and reads the events that the RecordingTracker kept. The setters gather the state of one job; a
 * tracked conversion or a closed window sends it on as a single event and resets it for the next
 * job. The controller is given its tracker when constructed, and a null one turns sending off
 * together with the reset.
 */
#include <gtest/gtest.h>

#include "ConvertFixture.h"

using namespace Folvex::Test;
using Kestrix::PDF::Convertation::ConvertationStatisticsController;
using ErrorType = Kestrix::PDF::Converter::AbstractConverter::ErrorType;
using Parameters = Kestrix::Tracking::IApplicationTracker::Parameters;

TEST(ConvertationStatistics, ConvertedCarriesTheChoicesAndTheJobThenStartsAfresh) {
    boost::intrusive_ptr<RecordingTracker> tracker(new RecordingTracker);
    ConvertationStatisticsController statistics(tracker);
    statistics.setAddingMethod("DRAG");
    statistics.setFromFormat("Word");
    statistics.setToFormat("PDF");
    statistics.setMergeFilesChecked(true);
    statistics.SetFilesSize(4);
    statistics.SetFilesCount(3);
    statistics.SetUnconvertedFilesCount(2);
    statistics.SetErrors(ErrorType::ProxyError);
    // Two errors are set for one job, yet the event below carries a single class, not a list or a
    // count.
    statistics.SetErrors(ErrorType::WriteError);
    statistics.TrackConvertation(true, false, "00:01:05");
    // Nothing is set between the two calls, so whatever the second event still showed of the first
    // job would be state that was not reset.
    statistics.TrackConvertation(false, true, "00:00:00");

    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[0].name, "CONVERTED");
    EXPECT_EQ(tracker->events[0].parameters, (Parameters{{"ADDING_METHOD", "DRAG"},
                                                         {"FROM", "Word"},
                                                         {"TO", "PDF"},
                                                         {"ERRORS", "OTHER_ERROR"},
                                                         {"PROCESSING_TIME", "00:01:05"},
                                                         {"FILES_NUMBER", "3"},
                                                         {"FILE_SIZE", "4"},
                                                         {"UNCONVERTED_FILES", "2"},
                                                         {"MERGE_FILES", "YES"},
                                                         {"SUCCESS", "YES"},
                                                         {"CANCELED", "NO"}}));
    // After the reset texts are empty, counts are 0 and merging is NO. The time, SUCCESS and
    // CANCELED come from the arguments of the second call, not from stored state.
    EXPECT_EQ(tracker->events[1].parameters, (Parameters{{"ADDING_METHOD", ""},
                                                         {"FROM", ""},
                                                         {"TO", ""},
                                                         {"ERRORS", ""},
                                                         {"PROCESSING_TIME", "00:00:00"},
                                                         {"FILES_NUMBER", "0"},
                                                         {"FILE_SIZE", "0"},
                                                         {"UNCONVERTED_FILES", "0"},
                                                         {"MERGE_FILES", "NO"},
                                                         {"SUCCESS", "NO"},
                                                         {"CANCELED", "YES"}}));
}

TEST(ConvertationStatistics, ErrorClasses) {
    const std::vector<std::pair<int, std::string>> rows = {
        {0, "OTHER_ERROR"}, {1, "NO_INT"},      {2, "NO_INT"},     {3, "NO_INT"},
        {4, "OTHER_ERROR"}, {6, "OTHER_ERROR"}, {7, "OTHER_ERROR"}};
    for (const auto& [type, expected] : rows) {
        // A fresh tracker and controller for each row keep an earlier error out of the result and
        // make at(0) the event of this row.
        boost::intrusive_ptr<RecordingTracker> tracker(new RecordingTracker);
        ConvertationStatisticsController statistics(tracker);
        statistics.SetErrors(static_cast<ErrorType>(type));
        statistics.TrackConvertation(false, false, "");
        EXPECT_EQ(tracker->events.at(0).parameters.at("ERRORS"), expected) << type;
    }
}

TEST(ConvertationStatistics, WindowEventsAndNoTracker) {
    boost::intrusive_ptr<RecordingTracker> tracker(new RecordingTracker);
    ConvertationStatisticsController statistics(tracker);
    statistics.trackOpenConvertWindow("START_PAGE");
    statistics.SetFilesCount(2);
    // Closing the window drops the job as well: the count of 2 set just before reads 0 afterwards,
    // and the exit event carries no parameters.
    statistics.trackCloseConvertWindow();
    EXPECT_EQ(statistics.GetFilesCount(), 0);
    ASSERT_EQ(tracker->events.size(), 2u);
    EXPECT_EQ(tracker->events[0].name, "CONVERT_OPENED");
    EXPECT_EQ(tracker->events[0].parameters, (Parameters{{"SOURCE", "START_PAGE"}}));
    EXPECT_EQ(tracker->events[1].name, "CONVERT_EXIT");
    EXPECT_TRUE(tracker->events[1].parameters.empty());

    // Without a tracker the count must survive both calls, where the controller above lost its own
    // on closing.
    ConvertationStatisticsController silent(nullptr);
    silent.SetFilesCount(2);
    silent.trackCloseConvertWindow();
    silent.TrackConvertation(true, false, "");
    EXPECT_EQ(silent.GetFilesCount(), 2);  // nothing sent, nothing reset
}
