#include "app/console/console_command.hpp"

void registerLanguageCommands(ConsoleRegistry& registry);

void registerConsoleModules(ConsoleRegistry& registry) {
    registerCoreCommands(registry);
    registerConfigCommands(registry);
    registerLanguageCommands(registry);
}
