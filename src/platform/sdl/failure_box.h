// A failure's text in a message box, for a user who never sees standard error.
#pragma once

#include <string_view>

namespace tovira {

// Shows the text and waits for the box to be closed, but only where standard error
// reaches no one: a Windows GUI program started from Explorer has none. Where it goes to
// a console, a file or a pipe (every test), and on other systems, it does nothing.
void show_failure_box(std::string_view text);

} // namespace tovira
