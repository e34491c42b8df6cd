// The launcher's forms, created in their fixed order: the main window first (it reads
// the settings), then the pages, each of which moves its panel into its host and
// registers its show and hide handlers there.
#pragma once

void CreateLauncherForms();
