/*
 * Reads and writes INI settings through SimpleIni, which sees only Windows-1252 bytes; texts are
 * converted on the way in and out. Values that the reader would alter are quoted by defineValor
 * and unquoted by valor. Changes stay in memory until grava writes the whole file.
 */
#include "ArquivoIni.h"

#include "ErroAplicacao.h"
#include "ArquivoSaida.h"
#include "Win1252.h"

#include <QFile>

// Bytes pass through untouched; Windows-1252 decoding is ours.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace qorva {

struct ArquivoIni::Impl {
    CSimpleIniA ini{false, false, false}; // single-byte text, no duplicate keys, no multi-line
};

ArquivoIni::ArquivoIni() : d(std::make_unique<Impl>()) { d->ini.SetSpaces(false); }
// The destructor and the moves are defaulted here, where Impl is complete, as the unique_ptr to it
// requires.
ArquivoIni::~ArquivoIni() = default;
ArquivoIni::ArquivoIni(ArquivoIni &&) noexcept = default;
ArquivoIni &ArquivoIni::operator=(ArquivoIni &&) noexcept = default;

ArquivoIni ArquivoIni::deBytes(const QByteArray &bytes)
{
    ArquivoIni f;
    f.d->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
    return f;
}

ArquivoIni ArquivoIni::carrega(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty configuration, so each valor() then returns its
    // default.
    if (!file.open(QIODevice::ReadOnly))
        return ArquivoIni();
    return deBytes(file.readAll());
}

namespace {

bool entreAspas(QStringView v)
{
    return v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front();
}

// The blanks the reader drops at either end of a value.
bool branco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

QString ArquivoIni::valor(const QString &section, const QString &key, const QString &def) const
{
    const std::string s = paraWin1252Std(section);
    const std::string k = paraWin1252Std(key);
    // The null default tells a missing key, which gets def, from a key present with an empty
    // value, which returns empty.
    const char *v = d->ini.GetValue(s.c_str(), k.c_str(), nullptr);
    if (!v)
        return def;
    const QString texto = deWin1252(std::string(v));
    return entreAspas(texto) ? texto.mid(1, texto.size() - 2) : texto;
}

void ArquivoIni::defineValor(const QString &section, const QString &key, const QString &value)
{
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw ErroAplicacao(QStringLiteral("O valor de %1 tem uma quebra de linha e não pode ser guardado nas "
                                      "configurações.").arg(key));
    if (!cabeEmWin1252(value))
        throw ErroAplicacao(QStringLiteral("O valor de %1 (%2) tem caracteres que as configurações não guardam.")
                           .arg(key, value));
    QString gravado = value;
    // A value already in quotes gets a second pair, because valor strips one: "a" is stored as
    // ""a"" and read back as "a", quotes included.
    if (!value.isEmpty() && (branco(value.front()) || branco(value.back()) || entreAspas(value)))
        gravado = QLatin1Char('"') + value + QLatin1Char('"');
    d->ini.SetValue(paraWin1252Std(section).c_str(), paraWin1252Std(key).c_str(), paraWin1252Std(gravado).c_str());
}

void ArquivoIni::grava(const QString &path) const
{
    std::string data;
    d->ini.Save(data);
    QByteArray out;
    out.reserve(static_cast<qsizetype>(data.size() + data.size() / 16));
    for (char c : data) {
        // Line ends become CRLF, and a line feed already preceded by a carriage return is left
        // alone, so none is doubled.
        if (c == '\n' && (out.isEmpty() || out.back() != '\r'))
            out += '\r';
        out += c;
    }
    SubstituiArquivo(path, out);
}

} // namespace qorva
