#pragma once

namespace hh {

class ProgressStore;

// Registers the menu components that scene files may name.
void RegisterMenuComponents();
// The "money" and "spares" sections of the run report of the engine `store` serves, read from
// the store when the report is written (while it serves that engine).
void ReportProgress(ProgressStore& store);

}  // namespace hh
