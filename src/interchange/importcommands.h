#pragma once

#include "app/commandtable.h"

namespace vintrel {

// «Импорт участников…» of the menu "Редактировать" and its window's command.
const CommandTable &importCommands();

} // namespace vintrel
