#pragma once

class QAbstractButton;

// The program's buttons: face 15791348, highlight 16026986 and hot-track 3983359 (Windows
// colour values, 0x00BBGGRR), the hot-track colour shown while the pointer is over them.
void AplicaStilButon(QAbstractButton *buton);
