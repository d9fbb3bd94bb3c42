#pragma once
#include <QString>

struct TConexiuneBaza;

// Reading what a Firebird server answered to an attach, for the user.

// The server part of a connection's name ("host[/port]"), which every message names.
QString NumeServer(const TConexiuneBaza &c);

// What an attach through the server ran into, from the engine's words.
enum class TProblemaServer { Niciuna, Inaccesibil, UtilizatorRefuzat, BazaLipsa, CaleRefuzata, Alta };
TProblemaServer ProblemaConexiune(const QString &mesajMotor);

// A plain Romanian message for a failed attach: what went wrong, naming the server and the
// database (never the password), then the engine's own words.
QString MesajEsecServer(const TConexiuneBaza &c, const QString &mesajMotor);
