#pragma once

#include "app/commandtable.h"

namespace vintrel {

// What gathers the command tables of every feature: the main window builds its menus from it,
// vintrel-cli its verbs, and a test checks that every built command has a verb. It stands above
// the features, so the kernel (app/) never needs to know them.

// The main window's own entries: its menus' frame, the tour strip, the context menu.
const CommandTable &mainWindowCommands();

// Every feature's table, in the order the menus list their entries.
QList<const CommandTable *> allCommandTables();

// The entries of every table that a menu, panel or window holds, in order.
QList<CommandEntry> entriesOf(const QString &place);

// The command-line words of the entry that runs `command` (empty when none does): what a
// script types to run it.
QStringList verbOf(ContextCommand command);

} // namespace vintrel
