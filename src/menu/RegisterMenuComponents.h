#pragma once

namespace hh {

// Registers the menu components that scene files may name, and the "money" and "spares"
// sections of the run report, read from the progress store when the report is written.
void RegisterMenuComponents();

}  // namespace hh
