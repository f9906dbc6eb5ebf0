/*
 * Describes each file's record as an ordered list of fixed-width fields and builds or cuts lines
 * from that description. A layout works out its columns once, and the Layout functions keep one
 * shared instance each. Three writers use it: LayoutPAD::linha takes all values at once,
 * LinhaTextoPAD appends them one by one to a QString, and LinhaBytesPAD writes them straight into
 * a byte buffer. The step-by-step writers advance one field per value, so calls must follow the
 * layout's order and cover it fully before linha() is asked for. Misuse by the program throws
 * std::logic_error, bad data read from a file std::invalid_argument.
 */
#include "LayoutsPAD.h"

#include "CamposPAD.h"
#include "funcoes.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace qorva::pad {

LayoutPAD::LayoutPAD(QString arquivo, std::vector<CampoPAD> campos)
    : arquivo_(std::move(arquivo)), campos_(std::move(campos))
{
    int coluna = 1;
    for (CampoPAD &c : campos_) {
        c.inicio = coluna;
        coluna += c.tamanho;
    }
    tamanho_ = coluna - 1;
}

// A linear search by exact name, letter case included. An unknown name is a mistake in the
// program, so it throws instead of returning nothing.
const CampoPAD &LayoutPAD::campo(QStringView nome) const
{
    for (const CampoPAD &c : campos_)
        if (c.nome == nome)
            return c;
    throw std::logic_error("layout " + arquivo_.toStdString() + " has no field " + nome.toString().toStdString());
}

QString LayoutPAD::linha(const std::vector<ValorCampo> &valores) const
{
    // Checked before anything is formatted, since values and fields are paired by index below.
    if (valores.size() != campos_.size())
        throw std::logic_error("layout " + arquivo_.toStdString() + ": wrong number of values");
    QString s;
    s.reserve(tamanho_);
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        const CampoPAD &c = campos_[i];
        const ValorCampo &v = valores[i];
        // Signed amounts are the one kind that takes a Decimal, so they are dealt with before the
        // text is taken out of the variant.
        if (c.tipo == TipoCampo::ValorComSinal) {
            if (!std::holds_alternative<Decimal>(v))
                throw std::logic_error("field " + c.nome.toStdString() + " takes an amount");
            s += ValorComSinal(std::get<Decimal>(v), c.tamanho);
            continue;
        }
        if (!std::holds_alternative<QString>(v))
            throw std::logic_error("field " + c.nome.toStdString() + " takes text");
        const QString &t = std::get<QString>(v);
        switch (c.tipo) {
        case TipoCampo::Codigo:
            s += Codigo(t, c.tamanho);
            break;
        case TipoCampo::Texto:
            s += Texto(t, c.tamanho);
            break;
        case TipoCampo::ZeroEsquerda:
            s += ZeroEsquerda(t, c.tamanho);
            break;
        // A composed value is copied as it is. Neither padding nor cutting takes place, because a
        // width off by one would shift all the columns after it.
        case TipoCampo::Pronto:
            if (t.size() != c.tamanho)
                throw std::logic_error("field " + c.nome.toStdString() + " has the wrong width");
            s += t;
            break;
        // Already handled before the switch; the case is here so that the switch names this kind
        // too.
        case TipoCampo::ValorComSinal:
            break;
        }
    }
    return s;
}

// The inverse of writing: the 1-based start becomes a 0-based offset, so ORGAO, at column 5, is
// cut from offset 4. A line that ends too early gives a shorter or empty piece and no error, which
// leaves the check to the caller.
QString LayoutPAD::corta(const QString &linha, QStringView nome) const
{
    const CampoPAD &c = campo(nome);
    return linha.mid(c.inicio - 1, c.tamanho);
}

bool NumeroSemSinal(TipoCampo tipo) { return tipo == TipoCampo::Codigo || tipo == TipoCampo::ZeroEsquerda; }

namespace {

// Blanks beside characters: a field all blank is an absent value, not this.
bool brancoJuntoAoNumero(QStringView valor)
{
    return valor.contains(QLatin1Char(' ')) && !valor.trimmed().isEmpty();
}

const char *const kEspacoNaoAdmitido = "espaço não admitido em campo numérico";

} // namespace

// Signs are refused in both plain number kinds, but blanks next to digits only in codes. A field
// of nothing but blanks passes here, as it stands for an absent value.
void ConfereSinal(const CampoPAD &c, QStringView valor)
{
    if (NumeroSemSinal(c.tipo) && (valor.contains(QLatin1Char('-')) || valor.contains(QLatin1Char('+'))))
        throw std::invalid_argument("sinal não admitido em campo numérico");
    // A code is written as its digits, zero-filled: " 202" is no value the
    // module wrote, and must not be taken as 202.
    if (c.tipo == TipoCampo::Codigo && brancoJuntoAoNumero(valor))
        throw std::invalid_argument(kEspacoNaoAdmitido);
}

qint64 LeInteiroCampo(const CampoPAD &c, QStringView valor)
{
    // Asking for a number from a text, amount or composed field is a mistake in the program and
    // not in the data, hence the different exception.
    if (!NumeroSemSinal(c.tipo))
        throw std::logic_error("field " + c.nome.toStdString() + " is not a plain number");
    ConfereSinal(c, valor);
    // ConfereSinal lets a left-zero field keep its blanks; reading it as a number does not, so the
    // test is repeated for both kinds.
    if (brancoJuntoAoNumero(valor))
        throw std::invalid_argument(kEspacoNaoAdmitido);
    // After the test above, blanks remain only when the whole field is blank. Trimming then leaves
    // nothing, and the empty text is refused as an invalid number instead of being read as 0.
    const QStringView digitos = valor.trimmed();
    // Beyond 18 digits a qint64 could overflow; no field is that wide.
    bool ok = !digitos.isEmpty() && digitos.size() <= 18;
    qint64 n = 0;
    // Builds the number from left to right: "0042" goes through 0, 0, 4 and 42. The first
    // character outside 0 to 9 ends the loop, and the partly built value is discarded by the throw
    // below.
    for (qsizetype i = 0; ok && i < digitos.size(); ++i) {
        const char16_t d = digitos[i].unicode();
        ok = d >= u'0' && d <= u'9';
        n = n * 10 + (d - u'0');
    }
    if (!ok)
        throw std::invalid_argument("número inválido");
    return n;
}

// The line is added after what the buffer already holds, so many lines can share one buffer. Its
// full width is reserved at once, and the fields are then written over that space.
LinhaBytesPAD::LinhaBytesPAD(const LayoutPAD &layout, QByteArray &buffer)
    : layout_(layout), buffer_(buffer), inicio_(buffer.size())
{
    buffer_.resize(inicio_ + layout_.tamanho());
    // A raw position inside the buffer. Anything that makes the buffer grow or reallocate before
    // the line is finished leaves it dangling, so a second line must not be started on the same
    // buffer meanwhile.
    escrita_ = buffer_.data() + inicio_;
}

// The single place where the field counter moves. It refuses a value beyond the last field, which
// also keeps writes inside the space reserved for the line.
const CampoPAD &LinhaBytesPAD::proximo()
{
    if (campo_ >= layout_.campos().size())
        throw std::logic_error("layout " + layout_.arquivo().toStdString() + ": too many values");
    return layout_.campos()[campo_++];
}

// Takes the next field and demands that it be a composed one. Writers that go through here choose
// the format themselves, because the layout gives just the width.
const CampoPAD &LinhaBytesPAD::composto()
{
    const CampoPAD &c = proximo();
    if (c.tipo != TipoCampo::Pronto)
        throw std::logic_error("field " + c.nome.toStdString() + " is not composed");
    return c;
}

// The layout's kind decides the format here, so the same call serves codes, texts and left-zero
// fields. Each campos function returns the position after the field, where the next one starts.
LinhaBytesPAD &LinhaBytesPAD::texto(std::string_view valor)
{
    const CampoPAD &c = proximo();
    switch (c.tipo) {
    case TipoCampo::Codigo:
        escrita_ = campos::codigo(escrita_, valor, c.tamanho);
        break;
    case TipoCampo::Texto:
        escrita_ = campos::texto(escrita_, valor, c.tamanho);
        break;
    case TipoCampo::ZeroEsquerda:
        escrita_ = campos::zeroEsquerda(escrita_, valor, c.tamanho);
        break;
    case TipoCampo::Pronto:
        // Compared in bytes, one per column. The copy below relies on this: a longer value would
        // run into the next field, and a shorter one would leave bytes unset.
        if (valor.size() != static_cast<std::size_t>(c.tamanho))
            throw std::logic_error("field " + c.nome.toStdString() + " has the wrong width");
        std::memcpy(escrita_, valor.data(), valor.size());
        escrita_ += c.tamanho;
        break;
    case TipoCampo::ValorComSinal:
        throw std::logic_error("field " + c.nome.toStdString() + " takes an amount");
    }
    return *this;
}

// Composed fields are accepted as well as signed amounts, so a generator can write a signed value
// into a column whose kind leaves the encoding to it.
LinhaBytesPAD &LinhaBytesPAD::valorComSinal(std::int64_t centavos)
{
    const CampoPAD &c = proximo();
    if (c.tipo != TipoCampo::ValorComSinal && c.tipo != TipoCampo::Pronto)
        throw std::logic_error("field " + c.nome.toStdString() + " takes text");
    escrita_ = campos::valorComSinal(escrita_, centavos, c.tamanho);
    return *this;
}

LinhaBytesPAD &LinhaBytesPAD::valor(std::int64_t centavos)
{
    escrita_ = campos::valor(escrita_, centavos, composto().tamanho);
    return *this;
}

// Writes in the code format into a composed field. A field declared as a code is filled through
// texto or numero instead, and is refused here.
LinhaBytesPAD &LinhaBytesPAD::codigo(std::string_view valor)
{
    escrita_ = campos::codigo(escrita_, valor, composto().tamanho);
    return *this;
}

LinhaBytesPAD &LinhaBytesPAD::numero(qint64 valor)
{
    const CampoPAD &c = proximo();
    if (c.tipo != TipoCampo::Codigo)
        throw std::logic_error("field " + c.nome.toStdString() + " is not a code");
    // The longest qint64 takes 20 characters, sign included, so the conversion always fits and its
    // error code need not be looked at.
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, valor);
    escrita_ = campos::codigo(escrita_, std::string_view(digitos, static_cast<std::size_t>(r.ptr - digitos)), c.tamanho);
    return *this;
}

LinhaBytesPAD &LinhaBytesPAD::data(const QDate &d)
{
    // The kind and the width are both checked first, because campos::data gets no width: a field
    // of another size would put the following ones out of place.
    const CampoPAD &c = composto();
    if (c.tamanho != 8)
        throw std::logic_error("field " + c.nome.toStdString() + " has the wrong width");
    escrita_ = campos::data(escrita_, d);
    return *this;
}

// For composed fields alone. In LinhaTextoPAD the method of the same name does the opposite: it
// takes codes and left-zero fields and refuses composed ones.
LinhaBytesPAD &LinhaBytesPAD::zeros()
{
    escrita_ = campos::repete(escrita_, '0', composto().tamanho);
    return *this;
}

// Gives a view into the shared buffer and not a copy, so it must be used before the buffer grows
// for the next line. It throws while any field is still unwritten, since those columns hold no
// defined content.
QByteArrayView LinhaBytesPAD::linha() const
{
    if (campo_ != layout_.campos().size())
        throw std::logic_error("layout " + layout_.arquivo().toStdString() + ": wrong number of values");
    return QByteArrayView(buffer_).sliced(inicio_, layout_.tamanho());
}

// Reserving the full width avoids reallocations while the fields are appended.
LinhaTextoPAD::LinhaTextoPAD(const LayoutPAD &layout) : layout_(layout) { linha_.reserve(layout.tamanho()); }

// Stricter than the byte writer: each method states the one kind it expects, so a call out of
// order fails at the first field of a different kind. Two neighbouring fields of the same kind can
// still be swapped unnoticed.
const CampoPAD &LinhaTextoPAD::proximo(TipoCampo tipo)
{
    if (campo_ >= layout_.campos().size())
        throw std::logic_error("layout " + layout_.arquivo().toStdString() + ": too many values");
    const CampoPAD &c = layout_.campos()[campo_++];
    if (c.tipo != tipo)
        throw std::logic_error("field " + c.nome.toStdString() + " is of another kind");
    return c;
}

// Keeps the digits 0 to 9 and drops everything else, so "1.23" in four columns becomes "0123". The
// digits are counted first, because the zeros have to go in before them.
LinhaTextoPAD &LinhaTextoPAD::codigo(QStringView valor)
{
    const int n = proximo(TipoCampo::Codigo).tamanho;
    auto digito = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    qsizetype digitos = 0;
    for (QChar c : valor)
        digitos += digito(c);
    // The rightmost n digits, zeros in front.
    linha_.resize(linha_.size() + std::max<qsizetype>(0, n - digitos), QLatin1Char('0'));
    // Number of leading digits to leave out when there are too many: "12345" in four columns skips
    // one and gives "2345". The counter moves on digits alone, as the test for a digit comes first
    // in the condition below.
    qsizetype pular = std::max<qsizetype>(0, digitos - n);
    for (QChar c : valor)
        if (digito(c) && pular-- <= 0)
            linha_.append(c);
    return *this;
}

// Converts without a temporary QString, then applies the same padding and cutting as for text. The
// digits are plain ASCII, so widening them one by one is enough.
LinhaTextoPAD &LinhaTextoPAD::codigo(qint64 valor)
{
    char buf[24];
    const auto fim = std::to_chars(buf, buf + sizeof buf, valor).ptr;
    QChar texto[24];
    for (char *p = buf; p != fim; ++p)
        texto[p - buf] = QLatin1Char(*p);
    return codigo(QStringView(texto, fim - buf));
}

LinhaTextoPAD &LinhaTextoPAD::texto(QStringView valor)
{
    const int n = proximo(TipoCampo::Texto).tamanho;
    // Longer values are cut on the right, shorter ones filled with blanks after the loop.
    const qsizetype k = std::min<qsizetype>(valor.size(), n);
    for (qsizetype i = 0; i < k; ++i) {
        const QChar c = valor[i];
        // A line break inside a text would split the record in two, and each of the three
        // characters is replaced one for one so that the width stays the same.
        linha_.append(c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ? QLatin1Char(' ')
                                                                                                  : c);
    }
    linha_.resize(linha_.size() + (n - k), QLatin1Char(' '));
    return *this;
}

LinhaTextoPAD &LinhaTextoPAD::zeros()
{
    // Looks at the next field without taking it, as proximo must be told the kind. Past the last
    // field the other branch is taken, and proximo throws there.
    if (campo_ < layout_.campos().size() && layout_.campos()[campo_].tipo == TipoCampo::ZeroEsquerda)
        linha_.resize(linha_.size() + proximo(TipoCampo::ZeroEsquerda).tamanho, QLatin1Char('0'));
    else
        linha_.resize(linha_.size() + proximo(TipoCampo::Codigo).tamanho, QLatin1Char('0'));
    return *this;
}

LinhaTextoPAD &LinhaTextoPAD::brancos()
{
    linha_.resize(linha_.size() + proximo(TipoCampo::Texto).tamanho, QLatin1Char(' '));
    return *this;
}

// The shared way in for composed values; data, valor and valorComSinalSeparado all end here, so
// their widths are checked in this one place.
LinhaTextoPAD &LinhaTextoPAD::pronto(QStringView valor)
{
    const CampoPAD &c = proximo(TipoCampo::Pronto);
    if (valor.size() != c.tamanho)
        throw std::logic_error("field " + c.nome.toStdString() + " has the wrong width");
    linha_ += valor;
    return *this;
}

// The field must be as wide as the text Data returns, otherwise pronto throws.
LinhaTextoPAD &LinhaTextoPAD::data(const QDate &d) { return pronto(Data(d)); }

LinhaTextoPAD &LinhaTextoPAD::valor(const Decimal &v)
{
    // The width is read in advance because the amount has to be formatted before pronto takes the
    // field. Past the last field 0 is used, which keeps the index in range.
    const int n = campo_ < layout_.campos().size() ? layout_.campos()[campo_].tamanho : 0;
    return pronto(Valor(v, n));
}

// Takes two consecutive fields, the amount and then its one-column sign, as VALOR and SINAL stand
// in EMPENHO, LIQUIDAC and PAGAMENT.
LinhaTextoPAD &LinhaTextoPAD::valorComSinalSeparado(const Decimal &v) { return valor(v).pronto(Sinal(v)); }

// Returns a reference to the line held by this object, so it must be copied if it is to outlive
// the writer.
const QString &LinhaTextoPAD::linha() const
{
    if (campo_ != layout_.campos().size())
        throw std::logic_error("layout " + layout_.arquivo().toStdString() + ": wrong number of values");
    return linha_;
}

namespace {

CampoPAD codigo(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::Codigo}; }
CampoPAD texto(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::Texto}; }
CampoPAD zeros(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::ZeroEsquerda}; }
// The width is fixed at 13. Signed amounts of another width, such as the 11 columns in BRUB_ANT,
// are declared in full where they are used.
CampoPAD valor(const char *nome) { return {QString::fromLatin1(nome), 13, TipoCampo::ValorComSinal}; }

// Month names for the field names of RECEITA and REC_ANT; their order is the order of the columns.
const char *const kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

} // namespace

// The static local is built on the first call and lives until the program ends, so the reference
// may be kept. All the Layout functions below work this way.
const LayoutPAD &LayoutORGAO()
{
    static const LayoutPAD l(QStringLiteral("ORGAO.TXT"),
                             {codigo("ANO", 4), codigo("ORGAO", 2), texto("NOME", 80)});
    return l;
}

// 4, 2, 2, 80, 2 and 14 add up to 104, the value of kTamanhoUNIORCAM. The header's constants are
// not derived from the layouts, so a changed width has to be changed there too.
const LayoutPAD &LayoutUNIORCAM()
{
    static const LayoutPAD l(QStringLiteral("UNIORCAM.TXT"),
                             {codigo("ANO", 4), codigo("ORGAO", 2), codigo("UNIDADE", 2), texto("NOME", 80),
                              codigo("IDENTIFICADOR", 2), codigo("CNPJ", 14)});
    return l;
}

const LayoutPAD &LayoutFUNCAO()
{
    static const LayoutPAD l(QStringLiteral("FUNCAO.TXT"),
                             {codigo("ANO", 4), codigo("FUNCAO", 2), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutSUBFUNC()
{
    static const LayoutPAD l(QStringLiteral("SUBFUNC.TXT"),
                             {codigo("ANO", 4), codigo("SUBFUNCAO", 3), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutPROGRAMA()
{
    static const LayoutPAD l(QStringLiteral("PROGRAMA.TXT"),
                             {codigo("ANO", 4), codigo("PROGRAMA", 4), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutPROJATIV()
{
    static const LayoutPAD l(QStringLiteral("PROJATIV.TXT"), {codigo("ANO", 4), codigo("PROJATIV", 5),
                                                               texto("NOME", 80), codigo("IDENTIFICADOR", 2)});
    return l;
}

const LayoutPAD &LayoutRUBRICA()
{
    // The code field carries a "0" in front of the 14-character item.
    static const LayoutPAD l(QStringLiteral("RUBRICA.txt"),
                             {codigo("ANO", 4), codigo("RUBRICA", 15), texto("NOME", 110), texto("TIPO_NIVEL", 1),
                              codigo("NIVEL", 2)});
    return l;
}

const LayoutPAD &LayoutRECURSO()
{
    // The description twice: the name, then the detail.
    static const LayoutPAD l(QStringLiteral("RECURSO.txt"),
                             {codigo("RECURSO", 4), texto("NOME", 80), texto("DETALHAMENTO", 160)});
    return l;
}

// Thirteen fields, 238 columns in all. CREDOR fills them from a list of values in this same order,
// with CONSTANTE and CODTIP last.
const LayoutPAD &LayoutCREDOR()
{
    static const LayoutPAD l(QStringLiteral("CREDOR.TXT"),
                             {codigo("CODIF", 10), texto("NOME", 60), codigo("INSMF", 14), codigo("INEST", 15),
                              codigo("INSCIM", 15), texto("ENDER", 50), texto("CEPCI", 30), texto("UF", 2),
                              codigo("CEP", 8), codigo("TELEF", 15), codigo("FAX", 15), codigo("CONSTANTE", 2),
                              codigo("CODTIP", 2)});
    return l;
}

const LayoutPAD &LayoutRECEITA()
{
    static const LayoutPAD l = [] {
        // Twelve monthly amounts of 13 columns come after the 24 columns of the key, then six
        // forecasts of 12, one column narrower. CODRE_REF therefore starts at column 253.
        std::vector<CampoPAD> c{codigo("CODRE", 20), codigo("UNIORCAM", 4)};
        for (const char *m : kMeses)
            c.push_back({QStringLiteral("REALIZADA_") + QLatin1String(m), 13, TipoCampo::ValorComSinal});
        // A deduction's forecast always carries the minus sign: composed by the generator.
        for (int b = 1; b <= 6; ++b)
            c.push_back({QStringLiteral("PREVISTA_BIM%1").arg(b), 12, TipoCampo::Pronto});
        c.push_back(zeros("CODRE_REF", 3));
        c.push_back(codigo("RECURSO_VINCULADO", 4));
        c.push_back(codigo("COMPLEMENTO_RECURSO_VINCULADO", 4));
        return LayoutPAD(QStringLiteral("RECEITA.txt"), std::move(c));
    }();
    return l;
}

const LayoutPAD &LayoutBAL_REC()
{
    static const LayoutPAD l(QStringLiteral("BAL_REC.txt"),
                             {codigo("CODRE", 20), codigo("UNIORCAM", 4), valor("ORCADA"), valor("REALIZADA"),
                              codigo("RECURSO_VINCULADO", 4), texto("NOMRE", 170), texto("TIPO", 1),
                              zeros("NIVEL", 2), zeros("CODRE_REF", 3), valor("ATUALIZADA"),
                              codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

const LayoutPAD &LayoutBVMOVANT()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c{codigo("CONTA", 20), codigo("UNIORCAM", 4)};
        // Debit and credit alternate within each two-month period, so the first pair stands at
        // columns 25 and 38 and the next debit at 51.
        for (int b = 1; b <= 6; ++b) {
            c.push_back({QStringLiteral("DEBITO_BIM%1").arg(b), 13, TipoCampo::ValorComSinal});
            c.push_back({QStringLiteral("CREDITO_BIM%1").arg(b), 13, TipoCampo::ValorComSinal});
        }
        return LayoutPAD(QStringLiteral("BVMOVANT.TXT"), std::move(c));
    }();
    return l;
}

namespace {
CampoPAD pronto(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::Pronto}; }
} // namespace

// The columns match BAL_REC up to CODRE_REF, which ends at 230. There is no ATUALIZADA here, so
// the complement starts at 231 and not at 244; the two layouts cannot be used for each other.
const LayoutPAD &LayoutBREC_ANT()
{
    // The amounts are composed by the generator: copied as read from last
    // year's file, or encoded with their sign from the table.
    static const LayoutPAD l(QStringLiteral("BREC_ANT.TXT"),
                             {codigo("CODRE", 20), codigo("UNIORCAM", 4), pronto("ORCADA", 13),
                              pronto("REALIZADA", 13), codigo("RECURSO_VINCULADO", 4), texto("NOMRE", 170),
                              texto("TIPO", 1), zeros("NIVEL", 2), zeros("CODRE_REF", 3),
                              pronto("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

const LayoutPAD &LayoutREC_ANT()
{
    static const LayoutPAD l = [] {
        // The key and the months stand where RECEITA has them, but without the forecasts CODRE_REF
        // starts at column 181. The months are composed fields here, so they take ready text and
        // not a Decimal.
        std::vector<CampoPAD> c{codigo("CODRE", 20), codigo("UNIORCAM", 4)};
        for (const char *m : kMeses)
            c.push_back({QStringLiteral("REALIZADA_") + QLatin1String(m), 13, TipoCampo::Pronto});
        c.push_back(zeros("CODRE_REF", 3));
        c.push_back(codigo("RECURSO_VINCULADO", 4));
        c.push_back(pronto("COMPLEMENTO_RECURSO_VINCULADO", 4));
        return LayoutPAD(QStringLiteral("REC_ANT.txt"), std::move(c));
    }();
    return l;
}

const LayoutPAD &LayoutBRUB_ANT()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c{codigo("ORGAO", 2),     codigo("UNIDADE", 2),  codigo("FUNCAO", 2),
                                codigo("SUBFUNCAO", 3), codigo("PROGRAMA", 4), codigo("ZEROS", 3),
                                codigo("PROJATIV", 5),  codigo("ELEMENTO", 15), codigo("RECURSO", 4)};
        // The six periods of one stage come together before the next stage begins: EMPANTBIM1
        // starts at column 41, LIQANTBIM1 at 107 and PAGOANTBIM1 at 173. A loop by period first
        // would give the same width with the amounts mixed up.
        for (const char *tipo : {"EMPANTBIM", "LIQANTBIM", "PAGOANTBIM"})
            for (int b = 1; b <= 6; ++b)
                c.push_back({QLatin1String(tipo) + QString::number(b), 11, TipoCampo::ValorComSinal});
        c.push_back(codigo("COMPLEMENTO_RECURSO_VINCULADO", 4));
        return LayoutPAD(QStringLiteral("BRUB_ANT.txt"), std::move(c));
    }();
    return l;
}

// The movement columns DEBITO and CREDITO are signed amounts, between pairs of composed balances.
// NIVEL is a text, padded with blanks, while BAL_VER has it as a zero-filled code.
const LayoutPAD &LayoutBVER_ANT()
{
    // The balances are netted by the generator (one side, zeros on the other).
    static const LayoutPAD l(QStringLiteral("BVER_ANT.txt"),
                             {codigo("CONTA", 20), codigo("UNIORCAM", 4), pronto("SALDO_ANTERIOR_DEVEDOR", 13),
                              pronto("SALDO_ANTERIOR_CREDOR", 13), valor("DEBITO"), valor("CREDITO"),
                              pronto("SALDO_ATUAL_DEVEDOR", 13), pronto("SALDO_ATUAL_CREDOR", 13),
                              texto("TITCO", 148), texto("TIPO", 1), texto("NIVEL", 2), texto("BRANCO", 1),
                              texto("ESCRITURACAO", 1), texto("NATUREZA", 1), texto("ISF", 1)});
    return l;
}

const LayoutPAD &LayoutRD_EXTRA()
{
    static const LayoutPAD l(QStringLiteral("RD_EXTRA.txt"),
                             {codigo("BALCO", 20), codigo("UNIORCAM", 4), pronto("SALDO_FINAL", 13), texto("IDENT", 1),
                              codigo("TIPO", 2), codigo("RECURSO_VINCULADO", 4)});
    return l;
}

// The first 257 columns have the same widths as BVER_ANT; the resource and its complement add
// eight at the end. All six amounts are composed here, the movements included.
const LayoutPAD &LayoutBAL_VER()
{
    static const LayoutPAD l(QStringLiteral("BAL_VER.txt"),
                             {codigo("CONTA", 20), codigo("UNIORCAM", 4), pronto("SALDO_ANTERIOR_DEVEDOR", 13),
                              pronto("SALDO_ANTERIOR_CREDOR", 13), pronto("DEBITO", 13), pronto("CREDITO", 13),
                              pronto("SALDO_ATUAL_DEVEDOR", 13), pronto("SALDO_ATUAL_CREDOR", 13),
                              texto("TITCO", 148), texto("TIPO", 1), codigo("NIVEL", 2), texto("BRANCO", 1),
                              texto("ESCRITURACAO", 1), texto("NATUREZA", 1), texto("ISF", 1),
                              codigo("RECURSO_VINCULADO", 4), codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

namespace {

// The number, date and amount that open a liquidation or payment line; the
// sequence is the liquidation's number or the payment order's.
std::vector<CampoPAD> inicioMovimento()
{
    // These five fields take 55 columns, so what LIQUIDAC and PAGAMENT add starts at column 56 in
    // both. SINAL must stay right after VALOR, as the two are written together.
    return {pronto("NUMERO", 13), codigo("SEQUENCIA", 20), pronto("DATA", 8), pronto("VALOR", 13),
            pronto("SINAL", 1)};
}

} // namespace

// The fixed zero columns are codes, the kind LinhaTextoPAD::zeros accepts, and the blank ones are
// texts for brancos. The whole line is 729 wide.
const LayoutPAD &LayoutEMPENHO()
{
    // The element field is "0" and the 14-character item; CLASSIFICACAO is a
    // letter taken from the item.
    static const LayoutPAD l(
        QStringLiteral("EMPENHO.txt"),
        {codigo("ORGAO", 2),         codigo("UNIDADE", 2),        codigo("FUNCAO", 2),
         codigo("SUBFUNCAO", 3),     codigo("PROGRAMA", 4),       codigo("ZEROS", 3),
         codigo("PROJATIV", 5),      codigo("ELEMENTO", 15),      codigo("RECURSO", 4),
         codigo("ZEROS_NUMERO", 4),  pronto("NUMERO", 13),        pronto("DATA", 8),
         pronto("VALOR", 13),        pronto("SINAL", 1),          codigo("CREDOR", 10),
         texto("BRANCOS_CREDOR", 165), codigo("CARACTERISTICA_PECULIAR", 3), texto("BRANCOS_PECULIAR", 2),
         texto("REGISTRO_PRECO", 1), texto("BRANCOS_LICITACAO", 20), codigo("NR_LICITACAO", 20),
         codigo("ANO_LICITACAO", 4), texto("HISTORICO", 400),     texto("MODALIDADE", 3),
         codigo("LEGISLACAONUM", 2), pronto("CLASSIFICACAO", 1),  texto("CONSTANTE", 1),
         codigo("ZEROS_FINAIS", 14), codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

const LayoutPAD &LayoutLIQUIDAC()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c = inicioMovimento();
        // The loop copies each field out of the list so that it can be moved into the vector;
        // elements of an initializer list are constant and cannot be moved from.
        for (CampoPAD f : {texto("BRANCOS", 165), codigo("ZEROS", 30), texto("HISTORICO", 400), texto("EXISTECT", 1),
                           codigo("NUMERO_TCE", 20), texto("NUMERO_CONTRATO", 20), codigo("ANOC", 4),
                           texto("EXISTE_NOTA", 1), codigo("NOTA", 9), texto("SERIE", 3), texto("TP_INSTRUMENTO", 1)})
            c.push_back(std::move(f));
        return LayoutPAD(QStringLiteral("LIQUIDAC.txt"), std::move(c));
    }();
    return l;
}

const LayoutPAD &LayoutPAGAMENT()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c = inicioMovimento();
        // The two blank texts stay separate fields, so the line needs a value for each. HISTORICO
        // starts at column 254, three further on than in LIQUIDAC.
        for (CampoPAD f : {texto("BRANCOS", 120), texto("BRANCOS_CONTAS", 30), codigo("DEBITO", 20),
                           codigo("UNIDADE_DEBITO", 4), codigo("CREDITO", 20), codigo("UNIDADE_CREDITO", 4),
                           texto("HISTORICO", 400), codigo("NUMLIQ", 20)})
            c.push_back(std::move(f));
        return LayoutPAD(QStringLiteral("PAGAMENT.txt"), std::move(c));
    }();
    return l;
}

// After a key of 31 columns come fourteen columns of 13 each. Four of them are codes reserved for
// zeros, one between DOTAC and the supplements and three after PAGO, so the others cannot be
// filled by counting amounts alone.
const LayoutPAD &LayoutBAL_DESP()
{
    static const LayoutPAD l(
        QStringLiteral("BAL_DESP.txt"),
        {codigo("ORGAO", 2),           codigo("UNIDADE", 2),          codigo("FUNCAO", 2),
         codigo("SUBFUNCAO", 3),       codigo("PROGRAMA", 4),         codigo("ZEROS", 3),
         codigo("PROJATIV", 5),        codigo("CATEC", 6),            codigo("FONTE", 4),
         pronto("DOTAC", 13),          codigo("ZEROS_DOTAC", 13),     pronto("SUPLPOSITIVO", 13),
         pronto("SUPLESPECIAL", 13),   pronto("SUPLEXTRA", 13),       pronto("SUPLNEGATIVO", 13),
         pronto("REMANEJAPOSITIVO", 13), pronto("REMANEJANEGATIVO", 13), pronto("EMPENHADO", 13),
         pronto("LIQUIDADO", 13),      pronto("PAGO", 13),            codigo("ZEROS_1", 13),
         codigo("ZEROS_2", 13),        codigo("ZEROS_3", 13),         codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

const LayoutPAD &LayoutDECRETO()
{
    static const LayoutPAD l(QStringLiteral("DECRETO.txt"),
                             {texto("LEI", 20), pronto("DTLEI", 8), texto("DECRETO", 20), pronto("DTLAN", 8),
                              pronto("CREDITO", 13), pronto("DEBITO", 13), codigo("TIPO", 1), codigo("RECURSO", 1)});
    return l;
}

const LayoutPAD &LayoutCTA_DISP()
{
    static const LayoutPAD l(QStringLiteral("CTA_DISP.txt"),
                             {codigo("BALCO_TCE", 20), codigo("UNIORCAM", 4), pronto("RECURSO", 4),
                              codigo("BANCO", 5), codigo("AGENCIA", 5), pronto("CONTA", 20), codigo("TIPO", 1),
                              codigo("CLASSIF", 1), codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

// The amount is 17 columns wide here and not 13. The zero fields are composed ones, the kind
// LinhaBytesPAD::zeros takes and LinhaTextoPAD::zeros refuses.
const LayoutPAD &LayoutTCE_4111()
{
    static const LayoutPAD l(
        QStringLiteral("TCE_4111.txt"),
        {codigo("BALCO", 20), codigo("UNIORCAM", 4), pronto("ZEROS_UNIORCAM", 4), codigo("SEQ_SAGRES", 12),
         pronto("ZEROS_SEQ", 12), pronto("DOCUMENTO", 13), pronto("DATAE", 8), pronto("VALOR", 17),
         texto("D_C", 1), pronto("ZEROS_HISTORICO", 12), pronto("HISTORICO", 150), texto("TIPO_DOC", 1),
         texto("GRUPO", 1), texto("ISF", 1), codigo("RECURSO_VINCULADO", 4),
         codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

// The CNPJ is a text here, though a code in UNIORCAM: punctuation would be kept and count towards
// the 14 columns, and a short value is followed by blanks and not preceded by zeros.
const LayoutPAD &LayoutCADASTRO()
{
    static const LayoutPAD l(
        QStringLiteral("CADASTRO.txt"),
        {codigo("SEQUENCIA", 10),           pronto("DTINI", 8),
         pronto("DTFIM", 8),                pronto("DTGERACAO", 8),
         texto("CNPJ", 14),                 texto("NOMEENTIDADE", 30),
         texto("NOME_RESPENTE", 30),        texto("CARGO_RESPENTE", 30),
         texto("NOME_RESPENTE_EPOCA", 30),  texto("CARGO_RESPENTE_EPOCA", 30),
         texto("NOME_EMPRESA_PREST", 30),   texto("TELEF_EMPRESA_PREST", 15),
         texto("NOME_RESPEMP_PREST", 30),   texto("NOME_RESPGERADADOS", 30),
         texto("CARGO_RESPGERADADOS", 30),  texto("NOME_CONTABILISTA", 30),
         texto("CRCINSC_CONTABILISTA", 15), texto("NOME_CONTRINT", 30),
         texto("CARGO_CONTRINT", 30),       texto("OBS30", 30)});
    return l;
}

const LayoutPAD &LayoutLEIAME()
{
    static const LayoutPAD l(QStringLiteral("LEIAME.txt"), {texto("OBS", 1024)});
    return l;
}

// Names the same file as LayoutLEIAME but with a single line of 100 columns instead of 1024, so
// the file name alone does not tell which of the two layouts applies.
const LayoutPAD &LayoutLEIAME_SEM_INFORMACOES()
{
    static const LayoutPAD l(QStringLiteral("LEIAME.txt"), {texto("SEM_INFORMACOES", 100)});
    return l;
}

} // namespace qorva::pad
