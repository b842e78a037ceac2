#pragma once

#include <functional>

namespace zarvo::gui {

/// Runs one library call on a worker thread of its own and returns its result; meanwhile this
/// (the window's) thread keeps handling its events, so menus open, the progress bar moves and
/// Escape is seen while the call runs. The call must not reach the window or the database.
int RunCallOffThread(const std::function<int()>& call);

/// Deals per library call of a whole-file DD completion while the window waits: one per
/// processor thread, so a stop takes effect after about one deal's time.
int WindowTableBatch();

}  // namespace zarvo::gui
