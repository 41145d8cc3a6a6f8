// The scenarios of the view benchmarks. Each runs the whole program once, in its own process,
// and reports its figures (ScenarioRun.h); the return value is the process's exit code.
#pragma once

namespace Folvex::Bench {

// A typeset manual of 1,200 pages named on the command line: time from start to its first page.
int RunStartScenario();
// Twenty typeset manuals of 15 to 1,158 pages opened one by one as the Open dialog opens them,
// each tab shown as it opens and once more afterwards, then 19 of them closed.
int RunTabsScenario();
// A 100,000-page document opened: time to its first page and resident memory.
int RunHugeDocumentScenario();
// While the engine spends seconds on each page: typing into a form field, saving and opening
// another document, each with the GUI thread's longest stall, and a link's answer.
int RunHeavyPageScenario();
// A 300 MB document changed and saved over its file: the GUI thread's longest stall meanwhile.
int RunLargeSaveScenario();
// A search of "the" over a long manual, then closed: resident memory before, during and after.
int RunSearchMemoryScenario();

}  // namespace Folvex::Bench
