#pragma once

class AppContext;
class QWidget;

// "即将过期检测": asks first, lists the licences that expire soon and those that have expired into their two files
// in the data folder, says how many there are of each, and opens the files written in this run.
void detectExpiry(AppContext &context, QWidget *parent);
