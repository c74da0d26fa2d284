#pragma once

class QApplication;

// Before the application object exists, what the platform reads once at its start: the desktop's fonts are chosen
// for Chinese, as on a Chinese desktop. With a Latin default font the register's dates ("2026年12月10日") did not
// fit their columns on a desktop of another language. A language the user chose for fonts is kept.
void prepareProgramEnvironment();

// What the program sets up once for the whole process, before its first window: its name, the Chinese locale
// with Qt's Chinese texts, and the Chinese fonts behind the office's font names.
void setUpProgram(QApplication &app);
