#pragma once

namespace hh {

class ProgressStore;

// Registers the menu components that scene files may name.
void RegisterMenuComponents();
// The "money" and "spares" sections of the run report, read from `store` when the report is
// written (until the store is destroyed).
void ReportProgress(ProgressStore& store);

}  // namespace hh
