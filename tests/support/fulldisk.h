#pragma once
// A disk that fills up when a test says so: an SQLite file system over the default one whose
// writes fail as on a full disk (SQLITE_FULL) while full, so a COMMIT fails the way it does
// when the write-ahead log cannot grow. It becomes the default file system for the stores
// opened after InstallFullDisk.

void InstallFullDisk();
void SetDiskFull(bool full);
