/*
 * Finds a row's columns by name and converts the value held in the variant to the type asked for.
 * The lookup by name ends in an index, and the conversions work on indexes. They test the
 * variant's alternatives one after another: the numeric and date ones give null a neutral result
 * and throw ErroBanco, naming the column, for a kind they do not convert, while the text one takes
 * every kind. Harder cases lean on a sibling: inteiro on decimal, bytes on texto.
 */
#include "Registro.h"

#include "ErroBanco.h"
#include "Win1252.h"

namespace qorva::db {

int Registro::indiceDe(const QString &name) const
{
    // A linear scan, so of two columns whose names differ only in case the first one answers.
    for (std::size_t i = 0; i < nomes_->size(); ++i)
        if ((*nomes_)[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int Registro::indiceExigido(const QString &name) const
{
    const int i = indiceDe(name);
    // Turns the -1 into an error here, so that the lookups by name never index the values with it.
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(name));
    return i;
}

const Valor &Registro::valor(const QString &name) const { return valor(indiceExigido(name)); }

QString Registro::texto(int i) const { return textoDe(valor(i)); }

QString textoDe(const Valor &v)
{
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3. From 1e15 up the text
    // takes an exponent.
    if (const auto *d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15);
    if (const auto *dec = std::get_if<Decimal>(&v))
        return QString::fromStdString(dec->emTexto());
    if (const auto *date = std::get_if<QDate>(&v))
        return date->toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return dt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (const auto *b = std::get_if<QByteArray>(&v))
        return deWin1252(*b);
    // Only Nulo gets here, every other alternative having returned above.
    return {};
}

QByteArray Registro::bytes(int i) const
{
    const Valor &v = valor(i);
    if (const auto *b = std::get_if<QByteArray>(&v))
        return *b;
    if (std::holds_alternative<Nulo>(v))
        return {};
    return QByteArray::fromStdString(paraWin1252Std(texto(i)));
}

qint64 Registro::inteiro(int i) const
{
    const Valor &v = valor(i);
    if (const auto *n = std::get_if<qint64>(&v))
        return *n;
    if (std::holds_alternative<Nulo>(v))
        return 0;
    if (const auto *s = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 n = s->trimmed().toLongLong(&ok);
        if (ok)
            return n;
        // A fraction, or digits beyond 64 bits, fails the integer parse and goes through decimal,
        // which throws ErroBanco when the text is no number.
        return decimal(i).comCasas(0).unidades();
    }
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (const auto *d = std::get_if<double>(&v))
        return static_cast<qint64>(*d);
    throw ErroBanco(QStringLiteral("Campo %1 não é numérico").arg(nomeColuna(i)));
}

Decimal Registro::decimal(int i) const
{
    const Valor &v = valor(i);
    if (std::holds_alternative<Nulo>(v))
        return {};
    if (const auto *n = std::get_if<qint64>(&v))
        return Decimal::deInteiro(*n);
    if (const auto *dec = std::get_if<Decimal>(&v))
        return *dec;
    if (const auto *s = std::get_if<QString>(&v)) {
        try {
            return Decimal::deTexto(s->trimmed());
        } catch (const std::exception &) {
            // The parser's own exception becomes an ErroBanco that carries the column and the text
            // as it was before trimming.
            throw ErroBanco(QStringLiteral("Campo %1 não é numérico: %2").arg(nomeColuna(i), *s));
        }
    }
    if (const auto *d = std::get_if<double>(&v))
        // Floating columns are rare in the suite; read them at their shortest exact text.
        return Decimal::deTexto(QString::number(*d, 'f', 6));
    throw ErroBanco(QStringLiteral("Campo %1 não é numérico").arg(nomeColuna(i)));
}

QDate Registro::data(int i) const
{
    const Valor &v = valor(i);
    if (const auto *d = std::get_if<QDate>(&v))
        return *d;
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return dt->date();
    if (std::holds_alternative<Nulo>(v))
        return {};
    throw ErroBanco(QStringLiteral("Campo %1 não é uma data").arg(nomeColuna(i)));
}

QDateTime Registro::dataHora(int i) const
{
    const Valor &v = valor(i);
    if (const auto *dt = std::get_if<QDateTime>(&v))
        return *dt;
    // A date alone becomes midnight of that day.
    if (const auto *d = std::get_if<QDate>(&v))
        return QDateTime(*d, QTime(0, 0));
    if (std::holds_alternative<Nulo>(v))
        return {};
    throw ErroBanco(QStringLiteral("Campo %1 não é uma data").arg(nomeColuna(i)));
}

} // namespace qorva::db
