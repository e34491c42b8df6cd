// The launcher's forms, created in their fixed order: the main window first (it reads
// the settings), then the pages. Each page is handed its host as soon as it is made:
// it moves its panel there, registers its show and hide handlers, and follows the
// update flow that the update area owns.
#pragma once

void CreateLauncherForms();
