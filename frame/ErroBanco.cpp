/*
 * Builds the database failure from one code or from the engine's list, and tidies the server's
 * text.
 */
#include "ErroBanco.h"

#include "Win1252.h"

namespace qorva::db {

// Without a gdsCode the list stays empty, so codigoGds() gives 0 and tem(0) is false.
ErroBanco::ErroBanco(const QString &message, int sqlCode, int gdsCode, bool emUso)
    : ErroBanco(message, sqlCode, gdsCode ? CodigosMotor{{gdsCode}, 0} : CodigosMotor{}, emUso)
{
}

ErroBanco::ErroBanco(const QString &message, int sqlCode, CodigosMotor codigos, bool emUso)
    : std::runtime_error(message.toStdString()), mensagem_(message), codigoSql_(sqlCode), codigos_(std::move(codigos)),
      emUso_(emUso)
{
}

QString normalizaMensagemServidor(const std::string &raw)
{
    QString s = deWin1252(raw);
    // Pairs go first: replacing single "\r" before them would turn each "\r\n" into two breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = s.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    // Only empty lines at the end go: "a \r\n\r\nb\r\n" becomes "a\n\nb".
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

} // namespace qorva::db
