#include "app/console/console_command.hpp"

void registerConsoleModules(ConsoleRegistry& registry) {
    registerCoreCommands(registry);
}
