#include "app/console/console_command.hpp"

void registerAdsCommands(ConsoleRegistry& registry);
void registerLanguageCommands(ConsoleRegistry& registry);

void registerConsoleModules(ConsoleRegistry& registry) {
    registerCoreCommands(registry);
    registerAdsCommands(registry);
    registerLanguageCommands(registry);
}
