#pragma once

class AppContext;

// Makes the data folder ready and opens the office's database, creating it at a first start. A file that is not
// a database of this program is left exactly as it is: the user is told and the result is false.
bool openOfficeDatabase(AppContext &context);

// Reads 基础信息 into the state; the last row wins.
void loadBasicInfo(AppContext &context);

// Reads 期限 into the state; the last row wins.
void loadTermSettings(AppContext &context);

// True when 用户表 holds no operator yet.
bool needsFirstOperator(AppContext &context);
