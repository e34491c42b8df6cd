// The break rule shared by the wrapping text models: where a wrapped row ends.
#pragma once

// The length of the row that starts at aRest (aRemaining characters left), given
// that aFitted characters fit the available width: at least one character, so an
// over-wide character gets a row of its own; when the text goes on past the fitted
// ones, the row ends after its last space (a space at the row's first character
// does not count) or breaks hard when it has none.
int text_wrap_row_length(const char* aRest, int aRemaining, int aFitted);
