#pragma once
// Boxes that a declaration lays out as a table (value labels under column headings, beside row captions)
// read as a table: each cell is announced by its row and column heading, its value read as its value.
namespace forms {

class Form;
class KeyboardSettings;

// Value labels made from now on read their text as their value and their accessible name, where one is
// set, as their name. Before the first one is made: Qt keeps the interface it makes first.
void readValueLabelsAsCells();

// Names each cell of the form's tables "<row heading>, <column heading>" by the headings' captions as
// shown now (translated), without a closing colon or access-key marks.
void nameTableCells(Form &form, KeyboardSettings &settings);

} // namespace forms
