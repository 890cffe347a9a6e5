/*
 * Keeps one handler per command in a map that both registration forms fill and run() reads, so a
 * later registration for the same command replaces the earlier one.
 */
#include "app/commands.h"

#include <map>
#include <utility>

namespace commands {

namespace {
// Built on first use, so a registration does not depend on the order in which static objects are
// initialised.
std::map<Command, Handler>& handlers() {
    static std::map<Command, Handler> registry;
    return registry;
}
}  // namespace

void set(Command command, Handler handler) {
    if (handler)
        handlers()[command] = std::move(handler);
    else
        handlers().erase(command);
}

void set(Command command, std::function<void()> handler) {
    if (!handler) {
        handlers().erase(command);
        return;
    }
    handlers()[command] = [h = std::move(handler)](const QString&) { h(); };
}

bool has(Command command) { return handlers().count(command) != 0; }

bool run(Command command, const QString& argument) {
    const auto found = handlers().find(command);
    if (found == handlers().end()) return false;
    // A copy: the handler may register or remove commands while it runs.
    const Handler handler = found->second;
    handler(argument);
    return true;
}

void clear() { handlers().clear(); }

}  // namespace commands
