/*
 * Fills the console's registry by calling each subsystem's registration function in a fixed order;
 * apart from the core one, these are declared here, so a new module needs both a declaration and a
 * call.
 */
#include "app/console/console_command.hpp"

void registerConfigCommands(ConsoleRegistry& registry);
void registerAdsCommands(ConsoleRegistry& registry);
void registerLanguageCommands(ConsoleRegistry& registry);
void registerLayoutCommands(ConsoleRegistry& registry);
void registerGamesCommands(ConsoleRegistry& registry);
void registerDisplayCommands(ConsoleRegistry& registry);

void registerConsoleModules(ConsoleRegistry& registry) {
    registerCoreCommands(registry);
    registerConfigCommands(registry);
    registerAdsCommands(registry);
    registerLanguageCommands(registry);
    registerLayoutCommands(registry);
    registerGamesCommands(registry);
    registerDisplayCommands(registry);
}
