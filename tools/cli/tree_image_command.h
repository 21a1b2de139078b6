#pragma once

#include <ostream>

#include "cli_arguments.h"

class OrvaneDatabase;

// velmora-cli tree-image HADITH_ID --out FILE.svg|FILE.png [--theme NAME]:
// draws the hadith's isnad tree as the app does, whole canvas, without a display.
void runTreeImageCommand(const CliArguments& arguments, OrvaneDatabase* database, std::ostream& out);
