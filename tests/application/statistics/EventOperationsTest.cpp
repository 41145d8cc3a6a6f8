/*
 * Drives StatisticsController through a table of operations and compares what reaches a recording
 * tracker with the expected event name and parameters. Each row gets its own controller and
 * recorder, so events never add up across rows. The same table then runs against a controller
 * without a tracker, where the calls only have to return without throwing. A separate test passes
 * texts that the parameter parsers reject and expects no event at all.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RecordingTracker.h"
#include "statistics/StatisticsController.h"

using namespace Kestrix;
using namespace Kestrix::PDF::Statistics;

using Parameters = Tracking::IApplicationTracker::Parameters;

namespace {

// One row of the table: a call on the controller and the single event it has to produce. The label
// is used only in failure messages.
struct EventCase {
    const char* label;
    // Takes the controller by reference instead of capturing one, so the same row can run with a
    // tracker in one test and without one in another.
    std::function<void(StatisticsController&)> operation;
    const char* event;
    // Compared as a whole map, so a missing or an extra key fails the row just as a wrong value
    // does. An empty map means that the event carries no parameters.
    Parameters parameters;
};

// Rows cover both translated and unchanged texts: "ContextMenu" becomes "C_MENU" and "JpEg"
// becomes "JPG", while "EditFromEditMenu" arrives as given. An error value without a name, 9 here,
// still sends its event, with an empty ERROR_TYPE. A format passed with SAVE_AS_IMAGE is left out,
// because DST_FORMAT belongs to CONVERT_TO only.
const EventCase kCases[] = {
    {"error in the table",
     [](auto& c) { c.TrackAppError(ErrorType::OpenDocumentsLimit); },
     "APP_ERROR",
     {{"ERROR_TYPE", "NINE_TAB"}}},
    {"error outside the table",
     [](auto& c) { c.TrackAppError(static_cast<ErrorType>(9)); },
     "APP_ERROR",
     {{"ERROR_TYPE", ""}}},
    {"failed save closing a tab",
     [](auto& c) { c.TrackDocSaved(SaveType::SaveOnTabClose, false); },
     "DOC_SAVED",
     {{"TYPE_SAVE", "ONE_TAB"}, {"SUCCESS", "NO"}}},
    {"save all",
     [](auto& c) { c.TrackDocSaved(SaveType::SaveAll, true); },
     "DOC_SAVED",
     {{"TYPE_SAVE", "ALL_TABS"}, {"SUCCESS", "YES"}}},
    {"getting started", [](auto& c) { c.TrackOpenGettingStarted(); }, "GS_OPENED", {}},
    {"print a range",
     [](auto& c) { c.TrackPrintDoc(PrintParams("Pages"), "MENU"); },
     "PRINT_DOC",
     {{"RANGE", "PAGES"}, {"SOURCE", "MENU"}}},
    {"new text", [](auto& c) { c.TrackAddText("CUSTOM"); }, "ADD_TEXT", {{"FONT", "CUSTOM"}}},
    {"new file",
     [](auto& c) { c.trackCreateNewFile("START_PAGE"); },
     "CREATED_NEW_FILE",
     {{"SOURCE", "START_PAGE"}}},
    {"rotate in lower case",
     [](auto& c) { c.trackPageAction("rotate", "MENU"); },
     "PAGES_ACTIONS",
     {{"OPERATION", "ROTATE"}, {"METHOD", "MENU"}}},
    {"convert to jpeg",
     [](auto& c) { c.trackPageAction("convert_to", "SIDEBAR", "JpEg"); },
     "PAGES_ACTIONS",
     {{"OPERATION", "CONVERT_TO"}, {"METHOD", "SIDEBAR"}, {"DST_FORMAT", "JPG"}}},
    {"convert to png",
     [](auto& c) { c.trackPageAction("CONVERT_TO", "MENU", "png"); },
     "PAGES_ACTIONS",
     {{"OPERATION", "CONVERT_TO"}, {"METHOD", "MENU"}, {"DST_FORMAT", "PNG"}}},
    {"format only for conversions",
     [](auto& c) { c.trackPageAction("SAVE_AS_IMAGE", "CONTEXT_PREVIEW", "png"); },
     "PAGES_ACTIONS",
     {{"OPERATION", "SAVE_AS_IMAGE"}, {"METHOD", "CONTEXT_PREVIEW"}}},
    {"copy text by hotkey",
     [](auto& c) { c.trackCopyText("hotkey"); },
     "COPY_TEXT",
     {{"SOURCE", "HOTKEY"}}},
    {"copy image from the menu",
     [](auto& c) { c.trackCopyImage("ContextMenu"); },
     "COPY_IMAGE",
     {{"SOURCE", "C_MENU"}}},
    {"merge",
     [](auto& c) { c.trackMergeDocs(",drag,browse", ",pdf,JPEG", false); },
     "DOCS_MERGED",
     {{"ADDING_METHOD_DRAG", "YES"},
      {"ADDING_METHOD_BROWSE", "YES"},
      {"FORMAT_PDF", "YES"},
      {"FORMAT_PNG", "NO"},
      {"FORMAT_JPG", "YES"},
      {"FORMAT_BMP", "NO"},
      {"SHUFFLE", "NO"}}},
    {"image added",
     [](auto& c) { c.trackAddImage("SIGN_DRAW"); },
     "ADD_IMAGE",
     {{"SOURCE", "SIGN_DRAW"}}},
    {"search shown",
     [](auto& c) { c.trackShowSearch("HOTKEY"); },
     "SEARCH_SHOWED",
     {{"SOURCE", "HOTKEY"}}},
    {"empty search", [](auto& c) { c.trackSearchRequest(0); }, "SEARCH_REQUEST", {{"SIZE", "0"}}},
    {"merge window",
     [](auto& c) { c.trackOpenMergeWindow("MENU"); },
     "MERGE_OPENED",
     {{"SOURCE", "MENU"}}},
    {"save clicked",
     [](auto& c) { c.trackSaveClicked("HOTKEY_SAVE_AS"); },
     "SAVE_CLICKED",
     {{"SOURCE", "HOTKEY_SAVE_AS"}}},
    {"fit",
     [](auto& c) { c.trackFitTo("TOOLBAR", "WIDTH"); },
     "FIT_TO",
     {{"SOURCE", "TOOLBAR"}, {"TYPE", "WIDTH"}}},
    {"menu",
     [](auto& c) { c.trackMenuClicked("EditFromEditMenu", "FSP"); },
     "MENU_CLICKED",
     {{"CLICK_MENU_ITEM", "EditFromEditMenu"}, {"MODE", "FSP"}}},
    {"turn page",
     [](auto& c) { c.trackTurnPage("NEXT_PAGE"); },
     "TURN_PAGE",
     {{"TYPE", "NEXT_PAGE"}}},
    {"protected file",
     [](auto& c) { c.trackOpenProtectedFileNotification("PRINT"); },
     "NOTIFICATION_PROTECTED_FILE",
     {{"SOURCE", "PRINT"}}},
    {"full screen",
     [](auto& c) { c.trackFullscreenOpened("CONTEXT_MENU"); },
     "FULLSCREEN_OPENED",
     {{"SOURCE", "CONTEXT_MENU"}}},
    {"new tab", [](auto& c) { c.trackNewTabOpened(); }, "NEW_TAB_OPENED", {}},
    {"page entered", [](auto& c) { c.trackChangePage(); }, "CHANGE_PAGE", {}},
    {"home page link", [](auto& c) { c.trackHomepageLinkClicked(); }, "SP_LINK_CLICKED", {}},
};

}  // namespace

TEST(StatisticsEvents, EachOperationSendsOneEventWithItsParameters) {
    for (const EventCase& row : kCases) {
        // All rows share the same assertion lines, so the label is what tells which row failed.
        SCOPED_TRACE(row.label);
        auto* recorder = new RecordingTracker;
        {
            // The inner block limits the controller to one row; the raw recorder pointer is used
            // only while this controller exists.
            StatisticsController controller{Tracking::ApplicationTrackerPtr(recorder)};
            row.operation(controller);
            const auto calls = recorder->events;
            // An assertion that stops the test, because calls[0] below would be out of range on an
            // empty list. The rows after a failing one are then not run. The count also shows that
            // building the controller sends nothing by itself.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].name, row.event);
            EXPECT_EQ(calls[0].parameters, row.parameters);
        }
    }
}

// The interface must not be able to end the program with an unexpected text.
TEST(StatisticsEvents, UnexpectedInterfaceTextSendsNothingAndDoesNotThrow) {
    // Each call holds at least one text that no parser accepts. The parameter types throw
    // std::invalid_argument for these, so the exception has to end inside the controller. In the
    // last call "drag" is valid and "tiff" is not: one bad token drops the whole event.
    const std::function<void(StatisticsController&)> operations[] = {
        [](auto& c) { c.trackCopyText("Mouse"); },
        [](auto& c) { c.trackCopyImage(""); },
        [](auto& c) { c.trackMergeDocs(",drop", ",pdf", true); },
        [](auto& c) { c.trackMergeDocs(",drag", ",tiff", false); },
    };
    // The test keeps its own pointer here, since the recorder is read after all the calls.
    Tracking::ApplicationTrackerPtr tracker(new RecordingTracker);
    StatisticsController controller(tracker);
    for (const auto& operation : operations) EXPECT_NO_THROW(operation(controller));
    // The cast is valid because the pointer was created from a RecordingTracker above. The list is
    // checked once after the loop, so a failure does not tell which operation sent something.
    EXPECT_TRUE(static_cast<RecordingTracker&>(*tracker).events.empty());
}

TEST(StatisticsEvents, WithoutTrackerNothingHappens) {
    StatisticsController controller;
    // There is no recorder to count events here; a row passes when the call returns without an
    // exception.
    for (const EventCase& row : kCases) EXPECT_NO_THROW(row.operation(controller)) << row.label;
    // Withdrawing consent would normally stop the tracker, so this path has to cope with having
    // none.
    controller.OnConsentChanged(false);
}
