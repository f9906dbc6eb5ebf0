/*
 * Produces four previous-period files of the PAD export, each from one of two sources that
 * ctx.ImpArqAntTabela selects: rows of the QORVA_*_ANT tables, or the text files of the year
 * before. Table rows go through a Consulta function and the matching Linha function, and a failure
 * there discards that one file while the run goes on. In the file form the source is located, read
 * and its header checked first, and a refusal there ends the whole run. BRUB_ANT differs: its file
 * form joins three files by commitment in EmpenhosAnt, rewrites its table and then reads that
 * table as the table form does. That rebuild writes to the database, so PreparaBRUB_ANT does it
 * before the run's read-only snapshot, and the generator picks up the stored outcome.
 */
#include "GeradoresAnteriores.h"

#include "ErroAplicacao.h"
#include "ArquivoSaida.h"
#include "CamposPAD.h"
#include "ServicosPAD.h"
#include "LayoutsPAD.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"
#include "Win1252.h"
#include "funcoes.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace qorva::pad {

namespace {

// Month suffixes in calendar order. They complete both the field names of the source layout
// (REALIZADA_JAN) and the column names of the table (RECREALJANPERANT), so the spelling and the
// order must suit both.
const char *const kMesesAnt[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

// A refusal of a record: the file and its line (the header is line 1).
[[noreturn]] void recusa(const ArquivoAnterior &a, int i, const QString &motivo)
{
    throw ErroAplicacao(QStringLiteral("Arquivo : ") + nativo(a.caminho()) + QStringLiteral(", linha ") +
                   QString::number(i + 2) + QStringLiteral(": ") + motivo);
}

// The complement of the linked resource as read, "0000" when blank or absent.
QString complementoLido(const ArquivoAnterior &origem, const QString &registro, int i, const CampoPAD &c)
{
    // Field positions count from 1 while mid counts from 0. For a record that ends before the
    // field, mid gives an empty text, which the blank test turns into "0000".
    const QString v = registro.mid(c.inicio - 1, c.tamanho);
    if (v.trimmed().isEmpty())
        return QStringLiteral("0000");
    // Checked only after the blank test: the other way round, a record that ends before this field
    // would be refused instead of getting "0000". What the check still catches is a value cut off
    // in the middle.
    origem.confereTamanho(registro, i, c.fim());
    return v;
}

// 11 integer digits and 2 decimals.
Decimal valorLido(const ArquivoAnterior &a, const QString &campo, int i)
{
    // The parser's std::invalid_argument is turned into an ErroAplicacao naming file and line, the
    // type that the callers reading whole files catch to cancel with a message.
    try {
        return LeValorPAD(campo);
    } catch (const std::invalid_argument &) {
        recusa(a, i, QStringLiteral("valor inválido \"") + campo + QLatin1Char('"'));
    }
}

QString texto(const db::Registro &r, const char *coluna) { return r.texto(QString::fromLatin1(coluna)); }

} // namespace

// --- BREC_ANT and REC_ANT ---------------------------------------------------------

QString LinhaBREC_ANTDeArquivo(const ArquivoAnterior &origem, const QString &registro, int i)
{
    // Cuts a BAL_REC record into its fields and puts them together again in the order of the
    // BREC_ANT layout. The record must reach the end of CODRE_REF; the complement is left out of
    // that check because complementoLido accepts its absence.
    const LayoutPAD &bal = LayoutBAL_REC();
    origem.confereTamanho(registro, i, bal.campo(u"CODRE_REF").fim());
    auto c = [&](QStringView nome) { return bal.corta(registro, nome); };
    return LayoutBREC_ANT().linha({c(u"CODRE"), c(u"UNIORCAM"), c(u"ORCADA"), c(u"REALIZADA"),
                                   c(u"RECURSO_VINCULADO"), c(u"NOMRE"), c(u"TIPO"), c(u"NIVEL"), c(u"CODRE_REF"),
                                   complementoLido(origem, registro, i, bal.campo(u"COMPLEMENTO_RECURSO_VINCULADO"))});
}

QString LinhaREC_ANTDeArquivo(const ArquivoAnterior &origem, const QString &registro, int i)
{
    // Same method as for BREC_ANT, from a RECEITA record: the required part ends with
    // RECURSO_VINCULADO, and the complement may be missing.
    const LayoutPAD &rec = LayoutRECEITA();
    origem.confereTamanho(registro, i, rec.campo(u"RECURSO_VINCULADO").fim());
    std::vector<ValorCampo> v{rec.corta(registro, u"CODRE"), rec.corta(registro, u"UNIORCAM")};
    // Twelve monthly amounts, January to December, between the two leading codes and CODRE_REF.
    // They are copied as text, so their digits are not parsed here.
    for (const char *m : kMesesAnt)
        v.emplace_back(rec.corta(registro, QStringLiteral("REALIZADA_") + QLatin1String(m)));
    v.emplace_back(rec.corta(registro, u"CODRE_REF"));
    v.emplace_back(rec.corta(registro, u"RECURSO_VINCULADO"));
    v.emplace_back(complementoLido(origem, registro, i, rec.campo(u"COMPLEMENTO_RECURSO_VINCULADO")));
    return LayoutREC_ANT().linha(v);
}

db::Sql ConsultaBREC_ANT(const exportacao::Escopo &escopo)
{
    // The row builder reads these columns by position through ColBREC_ANT, so a column added or
    // moved here must be added or moved there too. The ORDER BY fixes the order of the records in
    // the file.
    return {QStringLiteral("SELECT CODRECEITA, CODORGAO, RECORCPERANT, RECREALPERANT, CODRECVINC, ESPECNATREC, "
                           "TPNIVRECORC, NUMNIVRECORC, CARACPEC, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_BREC_ANT "
                           "WHERE TIPO = ? AND CODENTGRP = ? "
                           "ORDER BY CODRECEITA, CARACPEC, CODORGAO, CODRECVINC, COMPLEMENTO_RECURSO_VINCULADO"),
            {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}};
}

db::Sql ConsultaREC_ANT(const exportacao::Escopo &escopo)
{
    // Gives "RECREALJANPERANT, RECREALFEVPERANT, " and so on to December. Each name brings its own
    // trailing comma, so CARACPEC can follow directly in the statement.
    QString meses;
    for (const char *m : kMesesAnt)
        meses += QStringLiteral("RECREAL") + QLatin1String(m) + QStringLiteral("PERANT, ");
    return {QStringLiteral("SELECT CODRECEITA, CODORGAO, ") + meses +
                QStringLiteral("CARACPEC, CODRECVINC, COMPLEMENTO_RECURSO_VINCULADO FROM QORVA_REC_ANT "
                               "WHERE TIPO = ? AND CODENTGRP = ? "
                               "ORDER BY CODRECEITA, CARACPEC, CODORGAO, CODRECVINC, COMPLEMENTO_RECURSO_VINCULADO"),
            {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}};
}

// Columns of ConsultaBREC_ANT and ConsultaREC_ANT in the order they select them.
enum ColBREC_ANT {
    BR_CODRECEITA, BR_CODORGAO, BR_RECORCPERANT, BR_RECREALPERANT, BR_CODRECVINC, BR_ESPECNATREC, BR_TPNIVRECORC,
    BR_NUMNIVRECORC, BR_CARACPEC, BR_COMPLEMENTO,
};
// RA_JAN is 2 and stands for the first of twelve month columns, 2 to 13. RA_CARACPEC is therefore
// 14, RA_CODRECVINC 15 and RA_COMPLEMENTO 16.
enum ColREC_ANT { RA_CODRECEITA, RA_CODORGAO, RA_JAN, RA_CARACPEC = RA_JAN + 12, RA_CODRECVINC, RA_COMPLEMENTO };

// Appends one record to linha, leaving earlier ones in place, which geraDeLinhasTipadas relies on.
// The calls are positional: their order is that of the layout's fields, not that of the query,
// though here the two agree. The returned view owns no bytes, so it must not be kept once the
// buffer grows.
QByteArrayView LinhaBREC_ANT(QByteArray &linha, const db::LinhaTipada &r)
{
    return LinhaBytesPAD(LayoutBREC_ANT(), linha)
        .texto(r.bytes(BR_CODRECEITA))
        .texto(r.bytes(BR_CODORGAO))
        .valorComSinal(r.decimal(BR_RECORCPERANT).centavos())
        .valorComSinal(r.decimal(BR_RECREALPERANT).centavos())
        .texto(r.bytes(BR_CODRECVINC))
        .texto(r.bytes(BR_ESPECNATREC))
        .texto(r.bytes(BR_TPNIVRECORC))
        .texto(r.bytes(BR_NUMNIVRECORC))
        .texto(r.bytes(BR_CARACPEC))
        .codigo(r.bytes(BR_COMPLEMENTO))
        .linha();
}

QByteArrayView LinhaREC_ANT(QByteArray &linha, const db::LinhaTipada &r)
{
    LinhaBytesPAD l(LayoutREC_ANT(), linha);
    l.texto(r.bytes(RA_CODRECEITA)).texto(r.bytes(RA_CODORGAO));
    // Column RA_JAN + m is the amount of month m counted from 0: December is 2 + 11 = 13, just
    // before RA_CARACPEC.
    for (int m = 0; m < 12; ++m)
        l.valorComSinal(r.decimal(RA_JAN + m).centavos());
    return l.texto(r.bytes(RA_CARACPEC)).texto(r.bytes(RA_CODRECVINC)).codigo(r.bytes(RA_COMPLEMENTO)).linha();
}

// --- BRUB_ANT ---------------------------------------------------------------------

bool RegrasBRUB::numeroLongo() const
{
    // Town and year are not enough: importacao must be set as well. Both EMPENHO and the movement
    // files ask this same question, so the keys built from them have the same form.
    return importacao && Municipio.trimmed() == QLatin1String("DAZIREREZO") && exercicio == 2019;
}

// Two months to a bimester: "05" is index 4, and 4 / 2 + 1 gives 3, while "11" and "12" both give
// 6. Only the two-digit texts match.
int BimestreDoMes(const QString &mes)
{
    static const char *const meses[12] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    for (int m = 0; m < 12; ++m)
        if (mes == QLatin1String(meses[m]))
            return m / 2 + 1;
    // Callers must test for 0 before taking bim - 1 as a slot. With a base of 6, an unchecked 0
    // would land in slot 5, the last bimester of the commitments.
    return 0;
}

namespace {

// A commitment's record in the temporary file: its ten texts, each its
// length and up to kTexto UTF-16 units (the table's columns are narrower),
// then its 18 amounts.
constexpr int kTexto = 16;
// Takes 34 bytes, 2 for the length and 32 for the units, whatever the text. The fixed size lets a
// record's position be computed from its index alone.
struct TextoGravado {
    std::uint16_t tamanho;
    char16_t unidades[kTexto];
};
// Amounts travel to and from the temporary file by memcpy and raw reads, which is valid only for a
// trivially copyable type.
static_assert(std::is_trivially_copyable_v<Decimal>);
// The ten texts take 340 bytes. The amounts behind them are in three groups of six bimesters:
// slots 0 to 5 committed, 6 to 11 liquidated, 12 to 17 paid.
constexpr std::size_t kTextos = 10 * sizeof(TextoGravado);
constexpr std::size_t kRegistro = kTextos + 18 * sizeof(Decimal);

// One list of fields for writing and for reading, so acrescenta and percorre cannot disagree on
// the order. As a template it gives pointers to const for a const record and writable ones
// otherwise.
template <typename E>
auto textos(E &e)
{
    return std::array{&e.EMPENHO, &e.ORGAO,    &e.UNIDADE, &e.FUNCAO,  &e.SUBFUNCAO,
                      &e.PROGRAMA, &e.PROJATIV, &e.CATEC,   &e.RECURSO, &e.COMPLEMENTO_RECURSO_VINCULADO};
}

// Insertions and searches in indice_ both convert through here, so equal commitment keys give
// equal index keys.
std::string chaveIndice(const QString &empenho) { return empenho.toStdString(); }

// The temporary folder as the user set it: Qt's answers none for a folder
// that does not exist.
QString pastaTemporaria()
{
    // A TMPDIR naming a folder that does not exist is returned as it stands. Opening the file then
    // fails and the message names the folder the user chose, instead of another one being used
    // unnoticed.
    const QString pasta = qEnvironmentVariable("TMPDIR");
    return pasta.isEmpty() ? QDir::tempPath() : pasta;
}

[[noreturn]] void falhaTemporario()
{
    // errno is read before anything else, because building the message could change it. For the
    // same reason callers must come here straight from the failed system call.
    const QString motivo = MotivoSistema(errno);
    throw ErroAplicacao(QStringLiteral("Não foi possível usar o arquivo temporário dos empenhos do ano anterior em ") +
                   QDir::toNativeSeparators(pastaTemporaria()) + QStringLiteral(": ") + motivo + QLatin1Char('.'));
}

} // namespace

// Opens the temporary file that will hold the commitments. The records live on disk, while memory
// keeps the index from commitment key to record number. Throws ErroAplicacao when no file can be
// made.
EmpenhosAnt::EmpenhosAnt(RegrasBRUB regras) : regras_(std::move(regras))
{
    // Unnamed: nothing is left behind however the program ends. Where the
    // file system has no unnamed files, a named one is removed at once.
    const QByteArray pasta = QFile::encodeName(pastaTemporaria());
    // Mode 0600 keeps the data to the current user, and O_CLOEXEC keeps the descriptor out of
    // programs started by this process.
    fd_ = ::open(pasta.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only the errors that can mean "unnamed files are not supported here" lead to the named file.
    // Others, such as a missing folder or a full disk, go straight to the failure message with
    // their own reason.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray nome = pasta + "/qorva-empenhos-XXXXXX";
        // mkostemp writes the chosen name over the X characters in nome, and unlink needs that
        // final name. The open descriptor keeps the file usable after its name is gone.
        fd_ = ::mkostemp(nome.data(), O_CLOEXEC);
        if (fd_ >= 0)
            ::unlink(nome.constData());
    }
    if (fd_ < 0)
        falhaTemporario();
}

// The file has no name by now, so closing the descriptor is what gives its disk space back.
EmpenhosAnt::~EmpenhosAnt()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Writes exactly tamanho bytes at posicao or throws. pwrite may take fewer than asked: if 600 of
// 1000 bytes are written, the loop goes on with the remaining 400 at posicao + 600. The file's own
// position is not used, so calls may address records in any order.
void EmpenhosAnt::escreve(const void *dados, std::size_t tamanho, qint64 posicao)
{
    const char *p = static_cast<const char *>(dados);
    while (tamanho > 0) {
        const ssize_t n = ::pwrite(fd_, p, tamanho, posicao);
        // Interrupted by a signal before anything was written: the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            falhaTemporario();
        p += n;
        tamanho -= static_cast<std::size_t>(n);
        posicao += n;
    }
}

// Counterpart of escreve: fills the whole buffer or throws, so callers never work on a partly read
// record.
void EmpenhosAnt::le(void *dados, std::size_t tamanho, qint64 posicao) const
{
    char *p = static_cast<char *>(dados);
    while (tamanho > 0) {
        const ssize_t n = ::pread(fd_, p, tamanho, posicao);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // At the end of the file pread returns 0 and leaves errno alone. EIO is set so that
            // the message gives a reason that belongs to this failure and not to an earlier call.
            if (n == 0)
                errno = EIO;
            falhaTemporario();
        }
        p += n;
        tamanho -= static_cast<std::size_t>(n);
        posicao += n;
    }
}

// Writes the record behind the last one and enters it in the index. The key must not be indexed
// yet: a second record under it would take over the index entry, and later sums would miss the
// first. aplicaEMPENHO searches before it calls this.
void EmpenhosAnt::acrescenta(const EmpenhoAnt &e)
{
    char registro[kRegistro];
    std::size_t pos = 0;
    for (const QString *t : textos(e)) {
        // Zeroed on each turn, so the units beyond a short text go to the file as zeros and not as
        // leftover memory.
        TextoGravado g{};
        // No text of the files or of the table is that long.
        if (t->size() > kTexto)
            throw std::logic_error("texto de empenho longo demais");
        g.tamanho = static_cast<std::uint16_t>(t->size());
        std::copy_n(t->utf16(), t->size(), g.unidades);
        std::memcpy(registro + pos, &g, sizeof g);
        pos += sizeof g;
    }
    std::memcpy(registro + pos, e.valores.data(), 18 * sizeof(Decimal));
    // With quantidade_ records present, the new one starts at quantidade_ * kRegistro. Index and
    // count change only after the write has succeeded, so a failed write leaves neither pointing
    // at a broken record.
    escreve(registro, kRegistro, static_cast<qint64>(quantidade_ * kRegistro));
    indice_[chaveIndice(e.EMPENHO)] = quantidade_;
    ++quantidade_;
}

// Adds valor to one amount on disk, without reading the rest of the record. i must be a record
// number from the index and k a slot from 0 to 17.
void EmpenhosAnt::soma(std::size_t i, int k, const Decimal &valor)
{
    // For record 2 and slot 7 (second bimester liquidated) this is 2 * kRegistro + 340 + 7 *
    // sizeof(Decimal).
    const qint64 posicao = static_cast<qint64>(i * kRegistro + kTextos + static_cast<std::size_t>(k) * sizeof(Decimal));
    Decimal v;
    le(&v, sizeof v, posicao);
    v += valor;
    escreve(&v, sizeof v, posicao);
}

// Calls fn for each record in the order they were added. The same EmpenhoAnt is refilled every
// time, so fn must copy what it wants to keep beyond the call.
void EmpenhosAnt::percorre(const std::function<void(const EmpenhoAnt &)> &fn) const
{
    // A few hundred records read at a time.
    constexpr std::size_t lote = 256;
    std::vector<char> bytes(lote * kRegistro);
    EmpenhoAnt e;
    for (std::size_t inicio = 0; inicio < quantidade_; inicio += lote) {
        // The last batch may be shorter: 600 records are read as 256, 256 and 88. Asking for a
        // full batch there would run past the end of the file and fail.
        const std::size_t n = std::min(lote, quantidade_ - inicio);
        le(bytes.data(), n * kRegistro, static_cast<qint64>(inicio * kRegistro));
        for (std::size_t r = 0; r < n; ++r) {
            const char *registro = bytes.data() + r * kRegistro;
            std::size_t pos = 0;
            for (QString *t : textos(e)) {
                TextoGravado g;
                // Copied out rather than accessed through a cast pointer, since a position in the
                // byte buffer need not be aligned for the struct.
                std::memcpy(&g, registro + pos, sizeof g);
                *t = QString(reinterpret_cast<const QChar *>(g.unidades), g.tamanho);
                pos += sizeof g;
            }
            std::memcpy(e.valores.data(), registro + pos, 18 * sizeof(Decimal));
            fn(e);
        }
    }
}

namespace {

// The amount of a line with its sign character: "+" adds, "-" subtracts.
Decimal valorComSinalLido(const ArquivoAnterior &a, const QString &valor, const QString &sinal, int i)
{
    // The amount field itself carries no sign: "0000000012345" is 123.45, and a sign field of "-"
    // makes it -123.45.
    const Decimal v = valorLido(a, valor, i);
    if (sinal == QLatin1String("+"))
        return v;
    if (sinal == QLatin1String("-"))
        return -v;
    // A blank sign is refused too. Taking it as "+" would let a damaged record change the totals
    // unnoticed.
    recusa(a, i, QStringLiteral("sinal inválido \"") + sinal + QLatin1Char('"'));
}

} // namespace

namespace {

// n characters of a record from the field's character `desde` on (from 0).
QString parte(const QString &registro, const CampoPAD &c, int desde, int n)
{
    // In a date written as day, month and year, such as "15032019", desde 2 with 2 characters
    // gives the month "03", and desde 4 with 4 gives the year "2019".
    return registro.mid(c.inicio - 1 + desde, n);
}

// The key that joins a commitment to its liquidations and payments: the
// year and number after the "000" of the commitment number, or the whole
// number in the long form.
QString chaveEmpenho(const QString &registro, const CampoPAD &numero, bool longo)
{
    // For example "0002019001234" becomes "2019001234" in the short form, so the key begins with
    // the year that aplicaEMPENHO compares.
    return longo ? parte(registro, numero, 0, numero.tamanho) : parte(registro, numero, 3, numero.tamanho - 3);
}

} // namespace

// Must run before the liquidations and payments, which are matched against the index filled here.
// The first record of a commitment of last year supplies its classification; later records with
// the same key only add their amount to a bimester.
void EmpenhosAnt::aplicaEMPENHO(const ArquivoAnterior &arquivo)
{
    const LayoutPAD &l = LayoutEMPENHO();
    const CampoPAD &numero = l.campo(u"NUMERO"), &data = l.campo(u"DATA"), &elemento = l.campo(u"ELEMENTO"),
                   &projativ = l.campo(u"PROJATIV");
    const bool longo = regras_.numeroLongo();
    const QString anterior = regras_.anterior();
    // The element's first column is decided once, on the file's first record.
    int inicioElemento = 0;
    arquivo.percorre([&](const QString &r, int i) {
        arquivo.confereTamanho(r, i, l.campo(u"SINAL").fim());
        // Columns count from 1, so 0 can mean "not decided yet". A first record whose element
        // begins with "000" moves the start three columns on; otherwise it moves one column, or
        // none in the long form. All later records of the file use the same start.
        if (inicioElemento == 0)
            inicioElemento = parte(r, elemento, 0, 3) == QLatin1String("000") ? elemento.inicio + 3
                                                                              : elemento.inicio + (longo ? 0 : 1);
        const QString chave = chaveEmpenho(r, numero, longo);
        // Commitments of other years are passed over before their amount is parsed, so an
        // unreadable amount in one of them does not stop the import.
        if (chave.left(4) != anterior)
            return;
        // Only the month of the date counts here. The year was settled by the commitment's key,
        // unlike in aplicaMovimento, where the date's year is compared as well.
        const int bim = BimestreDoMes(parte(r, data, 2, 2));
        const Decimal valor = valorComSinalLido(arquivo, l.corta(r, u"VALOR"), l.corta(r, u"SINAL"), i);
        const auto it = indice_.find(chaveIndice(chave));
        if (it != indice_.end()) {
            if (bim > 0)
                soma(it->second, bim - 1, valor);
            return;
        }
        EmpenhoAnt e;
        e.EMPENHO = chave;
        e.ORGAO = l.corta(r, u"ORGAO");
        e.UNIDADE = l.corta(r, u"UNIDADE");
        e.FUNCAO = l.corta(r, u"FUNCAO");
        e.SUBFUNCAO = l.corta(r, u"SUBFUNCAO");
        e.PROGRAMA = l.corta(r, u"PROGRAMA");
        // The last four of the five characters.
        e.PROJATIV = parte(r, projativ, 1, projativ.tamanho - 1);
        // Both forms aim at 14 characters: the long one cuts them from the record, the short one
        // takes 12 and adds "00". LinhaBRUB_ANT later writes these 14 with a "0" in front.
        e.CATEC = longo ? r.mid(inicioElemento - 1, 15).left(14) : r.mid(inicioElemento - 1, 12) + QStringLiteral("00");
        e.RECURSO = l.corta(r, u"RECURSO");
        e.COMPLEMENTO_RECURSO_VINCULADO = l.corta(r, u"COMPLEMENTO_RECURSO_VINCULADO");
        // With an unreadable month the amount is left out but the commitment is still recorded, so
        // its liquidations and payments can find it.
        if (bim > 0)
            e.valores[static_cast<std::size_t>(bim - 1)] = valor;
        acrescenta(e);
    });
}

// Adds a file of liquidations or payments to commitments already recorded. base is the first slot
// of the group, and each matching record changes a single amount on disk.
void EmpenhosAnt::aplicaMovimento(const ArquivoAnterior &arquivo, const LayoutPAD &l, int base)
{
    const QString anterior = regras_.anterior();
    const CampoPAD &numero = l.campo(u"NUMERO"), &data = l.campo(u"DATA");
    // One common key on both sides: year and number, except in DAZIREREZO's
    // 2019 layout, whose numbers are three characters longer.
    const bool longo = regras_.numeroLongo();
    arquivo.percorre([&](const QString &r, int i) {
        arquivo.confereTamanho(r, i, l.campo(u"SINAL").fim());
        // Movements of commitments that aplicaEMPENHO did not record, such as those of other
        // years, are skipped here, before their amount and sign are read.
        const auto it = indice_.find(chaveIndice(chaveEmpenho(r, numero, longo)));
        if (it == indice_.end())
            return;
        const Decimal valor = valorComSinalLido(arquivo, l.corta(r, u"VALOR"), l.corta(r, u"SINAL"), i);
        // Dated outside last year: bimester 1, whatever the month.
        const int bim = parte(r, data, 4, 4) != anterior ? 1 : BimestreDoMes(parte(r, data, 2, 2));
        // A payment of April last year has bim 2 and goes to slot 12 + 2 - 1 = 13, PAGOANTBIM2.
        // Dated in another year it would go to slot 12. A month of last year that cannot be read
        // gives 0, and the amount is left out.
        if (bim > 0)
            soma(it->second, base + bim - 1, valor);
    });
}

void EmpenhosAnt::aplicaLIQUIDAC(const ArquivoAnterior &arquivo)
{
    // Base 6 is the slot of LIQANTBIM1, so the six bimesters fill 6 to 11.
    aplicaMovimento(arquivo, LayoutLIQUIDAC(), 6);
}

void EmpenhosAnt::aplicaPAGAMENT(const ArquivoAnterior &arquivo)
{
    // Base 12 is the slot of PAGOANTBIM1, so the six bimesters fill 12 to 17.
    aplicaMovimento(arquivo, LayoutPAGAMENT(), 12);
}

namespace {

// Position in this list equals the slot in EmpenhoAnt::valores. The insertion and the sums both
// run through it, and the bases 6 and 12 count on its grouping, so it cannot be reordered alone.
const char *const kColunasBRUB[18] = {"EMPANTBIM1",  "EMPANTBIM2",  "EMPANTBIM3",  "EMPANTBIM4",  "EMPANTBIM5",
                                      "EMPANTBIM6",  "LIQANTBIM1",  "LIQANTBIM2",  "LIQANTBIM3",  "LIQANTBIM4",
                                      "LIQANTBIM5",  "LIQANTBIM6",  "PAGOANTBIM1", "PAGOANTBIM2", "PAGOANTBIM3",
                                      "PAGOANTBIM4", "PAGOANTBIM5", "PAGOANTBIM6"};
// Used for SELECT, GROUP BY and ORDER BY alike, since each plain column selected beside the sums
// has to be grouped. Its nine columns occupy positions 0 to 8, which is why LinhaBRUB_ANT finds
// the first sum at 9.
const QString kClassificacaoBRUB = QStringLiteral(
    "ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, RECURSO, COMPLEMENTO_RECURSO_VINCULADO");

} // namespace

// Commitments with the same classification merge into one row; the commitment number is neither
// selected nor grouped.
db::Sql ConsultaBRUB_ANT(const exportacao::Escopo &escopo)
{
    // Each turn adds a piece such as ", SUM(EMPANTBIM1) AS EMPANTBIM1". The leading comma joins it
    // to the classification or to the sum before it.
    QString somas;
    for (const char *c : kColunasBRUB)
        somas += QStringLiteral(", SUM(%1) AS %1").arg(QLatin1String(c));
    return {QStringLiteral("SELECT ") + kClassificacaoBRUB + somas +
                QStringLiteral(" FROM QORVA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = ? GROUP BY ") + kClassificacaoBRUB +
                QStringLiteral(" ORDER BY ") + kClassificacaoBRUB,
            {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}};
}

QString LinhaBRUB_ANT(const db::Registro &r)
{
    // "000" is written before PROJATIV, and "0" before the first 14 characters of CATEC. The table
    // holds neither prefix, as aplicaEMPENHO drops the leading part of both fields.
    std::vector<ValorCampo> v{texto(r, "ORGAO"),    texto(r, "UNIDADE"), texto(r, "FUNCAO"),
                              texto(r, "SUBFUNCAO"), texto(r, "PROGRAMA"), QStringLiteral("000"),
                              texto(r, "PROJATIV"),  QLatin1Char('0') + texto(r, "CATEC").left(14),
                              texto(r, "RECURSO")};
    // The table keeps doubles: each sum is taken to cents before its sign is decided.
    for (int i = 0; i < 18; ++i)
        v.emplace_back(r.decimal(9 + i).comCasas(2));
    // Ninth in the query but last in the record, behind the eighteen sums at positions 9 to 26.
    v.emplace_back(texto(r, "COMPLEMENTO_RECURSO_VINCULADO"));
    return LayoutBRUB_ANT().linha(v);
}

// Replaces the scope's rows as a whole: those with its TIPO and CODENTGRP are deleted, then one
// row per commitment is inserted. Repeating it with the same data gives the same rows, and no
// commitments at all leaves the scope empty. Other scopes are not touched.
void GravaEmpenhosAnt(db::Conexao &db, const exportacao::Escopo &escopo, const EmpenhosAnt &empenhos)
{
    // Within the caller's transaction, which must hold the table.
    db::Transacao t(db, db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
    const db::Valores chave{escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())};
    db.executa({QStringLiteral("DELETE FROM QORVA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = ?"), chave});
    // Thirty columns: ten texts, eighteen amounts, then TIPO and CODENTGRP. The values of each row
    // are appended to p in this same order, and nothing but position ties the two together.
    QStringList colunas{"EMPENHO", "ORGAO",    "UNIDADE", "FUNCAO",  "SUBFUNCAO",
                        "PROGRAMA", "PROJATIV", "CATEC",   "RECURSO", "COMPLEMENTO_RECURSO_VINCULADO"};
    for (const char *c : kColunasBRUB)
        colunas << QLatin1String(c);
    colunas << QStringLiteral("TIPO") << QStringLiteral("CODENTGRP");
    db::InsercaoEmLote insere(db, QStringLiteral("QORVA_BRUB_ANT"), colunas);
    db::Valores p;
    empenhos.percorre([&](const EmpenhoAnt &e) {
        p.clear();
        for (const QString *s : {&e.EMPENHO, &e.ORGAO, &e.UNIDADE, &e.FUNCAO, &e.SUBFUNCAO, &e.PROGRAMA, &e.PROJATIV,
                                 &e.CATEC, &e.RECURSO, &e.COMPLEMENTO_RECURSO_VINCULADO})
            p.emplace_back(*s);
        // Double precision columns: cents are exact enough in a double for any amount of the files.
        for (const Decimal &v : e.valores)
            p.emplace_back(static_cast<double>(v.centavos()) / 100.0);
        p.emplace_back(chave[0]);
        p.emplace_back(chave[1]);
        insere.adiciona(p);
    });
    // The batch is ended before the transaction is confirmed, so that its last rows are committed
    // together with the delete.
    insere.conclui();
    t.confirma();
}

// --- BVER_ANT ---------------------------------------------------------------------

std::vector<ContaBverAnt> SomaBVER_ENC(const ArquivoAnterior &arquivo)
{
    // Totals the closing trial balance by account and budget unit. Records sharing that pair are
    // added up, the texts come from the first record that is kept, and an account whose records
    // are all zero does not appear in the result.
    const LayoutPAD &l = LayoutBAL_VER();
    static const char16_t *const valores[6] = {u"SALDO_ANTERIOR_DEVEDOR", u"SALDO_ANTERIOR_CREDOR", u"DEBITO",
                                               u"CREDITO", u"SALDO_ATUAL_DEVEDOR", u"SALDO_ATUAL_CREDOR"};
    // The map is sorted by account and then unit, so the file form comes out ordered by the same
    // two fields as ConsultaBVER_ANT.
    std::map<std::pair<QString, QString>, ContaBverAnt> contas;
    arquivo.percorre([&](const QString &r, int i) {
        arquivo.confereTamanho(r, i, kTamanhoBVER_ANT);
        std::array<Decimal, 6> v{};
        bool zeros = true;
        for (int k = 0; k < 6; ++k) {
            const QString campo = l.corta(r, valores[k]);
            v[static_cast<std::size_t>(k)] = valorLido(arquivo, campo, i);
            // Compares the text and not the parsed amount: only six fields of thirteen "0"
            // characters each make the record count as empty.
            zeros = zeros && campo == QLatin1String("0000000000000");
        }
        const std::pair<QString, QString> chave{l.corta(r, u"CONTA"), l.corta(r, u"UNIORCAM")};
        auto it = contas.find(chave);
        // Searched before the zero test. An empty record of a known account just adds zeros.
        if (it != contas.end()) {
            for (int k = 0; k < 6; ++k)
                it->second.valores[static_cast<std::size_t>(k)] += v[static_cast<std::size_t>(k)];
            return;
        }
        // An account is not started by an empty record. If a later record of the same pair has
        // amounts, that one creates the entry and supplies its texts.
        if (zeros)
            return;
        ContaBverAnt c;
        c.CONTA = chave.first;
        c.UNIORCAM = chave.second;
        c.valores = v;
        c.TITCO = l.corta(r, u"TITCO");
        c.TIPO = l.corta(r, u"TIPO");
        c.NIVEL = l.corta(r, u"NIVEL");
        c.ESCRITURACAO = l.corta(r, u"ESCRITURACAO");
        c.NATUREZA = l.corta(r, u"NATUREZA");
        c.ISF = l.corta(r, u"ISF");
        contas.emplace(chave, std::move(c));
    });
    std::vector<ContaBverAnt> out;
    out.reserve(contas.size());
    // The accounts are moved out of the map in key order; the map is not used again.
    for (auto &[k, c] : contas)
        out.push_back(std::move(c));
    return out;
}

// Builds the record for both forms: the table form arrives through the overload that takes a row,
// the file form directly from BVER_ANT. Like the other byte builders it appends to linha.
QByteArrayView LinhaBVER_ANT(QByteArray &linha, const ContaBverAntBytes &c)
{
    LinhaBytesPAD l(LayoutBVER_ANT(), linha);
    l.texto(c.CONTA).texto(c.UNIORCAM);
    // At most one side of a balance carries its net value.
    auto saldo = [&](std::int64_t devedor, std::int64_t credor) {
        // Amounts are in cents. 150000 debit against 200000 credit gives zeros and 50000 on the
        // credit side. Equal sides go through the else branch and give zero on both.
        if (devedor > credor)
            l.valor(devedor - credor).zeros();
        else
            l.zeros().valor(credor - devedor);
    };
    // Slots 0 and 1 are the previous balance, 2 and 3 the debit and credit movements, 4 and 5 the
    // current balance. Balances are netted; movements are written as they are, with their sign.
    const auto &v = c.centavos;
    saldo(v[0], v[1]);
    l.valorComSinal(v[2]).valorComSinal(v[3]);
    saldo(v[4], v[5]);
    // A description with line breaks (rare) takes the text route that replaces them.
    if (std::none_of(c.TITCO.begin(), c.TITCO.end(), [](char b) { return b == '\r' || b == '\n' || b == '\t'; })) {
        l.texto(c.TITCO);
    } else {
        const std::string titco = paraWin1252Std(TrocaQuebraLinha(
            deWin1252(QByteArray(c.TITCO.data(), static_cast<qsizetype>(c.TITCO.size()))), QStringLiteral(" ")));
        l.texto(titco);
    }
    // The single blank between NIVEL and ESCRITURACAO holds the place of a field for which
    // ContaBverAntBytes has no value. Without it the fields behind would each move up by one.
    return l.texto(c.TIPO).texto(c.NIVEL).texto(" ").texto(c.ESCRITURACAO).texto(c.NATUREZA).texto(c.ISF).linha();
}

// Read by position below: 0 and 1 are the keys, 2 to 7 the six amounts, 8 to 13 the texts. A
// changed select list needs the same change in the overload that follows.
db::Sql ConsultaBVER_ANT(const exportacao::Escopo &escopo)
{
    return {QStringLiteral("SELECT CODRECEITA, CODORGAO, SALANTCDEV, SALANTCCRED, MOVCDEB, MOVCCRED, SALATUCDEV, "
                           "SALATUCCRED, ESPECCONTABAL, TPNIVCONTA, NUMNIVCONTA, ESCRITURACAO, NATINFORMACAO, "
                           "INDSUPFIN FROM QORVA_BVER_ANT WHERE TIPO = ? AND CODENTGRP = ? "
                           "ORDER BY CODRECEITA, CODORGAO"),
            {escopo.TipoEntidade(), qint64(escopo.CodGrpEnt())}};
}

QByteArrayView LinhaBVER_ANT(QByteArray &linha, const db::LinhaTipada &r)
{
    // Positions jump from 1 to 8 because the amounts lie between; the loop fills them in from 2 to
    // 7.
    ContaBverAntBytes c{r.bytes(0), r.bytes(1), r.bytes(8),  r.bytes(9),
                        r.bytes(10), r.bytes(11), r.bytes(12), r.bytes(13)};
    for (int k = 0; k < 6; ++k)
        c.centavos[static_cast<std::size_t>(k)] = r.decimal(2 + k).centavos();
    return LinhaBVER_ANT(linha, c);
}

// --- The generators -----------------------------------------------------------------

namespace {

// The run cannot go on without last year's file as it should be: it ends
// with the reason as its message, and the output file, left without its
// trailer, is removed. Nobody stopped it, so it is not told as a stop.
[[noreturn]] void cancela(const QString &aviso)
{
    throw exportacao::Interrupcao(aviso);
}

QString naoEncontrado(const ContextoPAD &ctx, const QString &nome, const QString &prefixo = QStringLiteral("Arquivo: "))
{
    return prefixo + nativo(ctx.caminhoAnt(nome)) + QStringLiteral(", não encontrado no diretório dos Arquivos Auxiliares");
}

// Last year's file of that name for the file form, checked whole, its header
// checked and the number of its records between header and trailer known;
// each refusal ends the run as cancelled.
struct FonteAnt {
    // Empty until the file has been read, and left empty when it could not be found or opened.
    std::optional<ArquivoAnterior> arquivo;
    int registros = 0;
};

// The outcome of reading a source: its records, or what the user is to be told.
struct LeituraAnt {
    // To be used only when avisos is empty; then the file is present and its header has been
    // accepted.
    FonteAnt fonte;
    QStringList avisos; // warnings before the cancellation; empty when read
};

// Reports refusals in the result instead of cancelling, so that preparaBRUB can keep them until
// the generator presents them. The checks go from locating the file to reading it, counting its
// records and examining its header, and stop at the first that fails.
LeituraAnt leFonte(const ContextoPAD &ctx, const QString &nome, const QString &prefixoFalta = QStringLiteral("Arquivo: "))
{
    LeituraAnt l;
    QString caminho;
    try {
        caminho = LocalizaArquivoAnt(ctx.CaminhoTXTAnt, nome);
    } catch (const ErroAplicacao &e) {
        l.avisos << e.mensagem();
        return l;
    }
    // A blank folder counts as "not found" even if the search returned some path for the bare
    // name.
    if (ctx.CaminhoTXTAnt.trimmed().isEmpty() || caminho.isEmpty()) {
        l.avisos << naoEncontrado(ctx, nome, prefixoFalta);
        return l;
    }
    try {
        l.fonte.arquivo = ArquivoAnterior::le(caminho);
    } catch (const ArquivoAnterior::NaoAbre &) {
        l.avisos << QStringLiteral("Erro ao importar arquivo.\r") + QStringLiteral("Erro na abertura do arquivo ") +
                        nativo(caminho);
        return l;
    } catch (const ErroAplicacao &e) {
        l.avisos << e.mensagem();
        return l;
    }
    // A file the module wrote has at least its header and trailer: a cut one
    // is refused before its header is looked at.
    try {
        l.fonte.registros = l.fonte.arquivo->registros();
    } catch (const ErroAplicacao &e) {
        l.avisos << e.mensagem();
        return l;
    }
    // The header must be that of the same CNPJ and of the year before the run: a run for 2024
    // expects a file of 2023.
    const ResultadoAnt cab =
        ValidaArquivoAnt(l.fonte.arquivo->cabecalho(), nativo(caminho), ctx.CNPJ, ctx.ano - 1);
    // Two entries: the finding itself, shown as a warning, and the request to correct it, which
    // becomes the message of the cancellation.
    if (!cab.ok)
        l.avisos << cab.mensagem << kCorrijaInconsistencia;
    return l;
}

FonteAnt fonteOuCancela(const ContextoPAD &ctx, const QString &nome, const QString &prefixoFalta = QStringLiteral("Arquivo: "))
{
    LeituraAnt l = leFonte(ctx, nome, prefixoFalta);
    if (!l.avisos.isEmpty()) {
        // All entries but the last are shown; the last one ends the run. With a single entry
        // nothing is shown here and it goes out only through cancela.
        for (int i = 0; i + 1 < l.avisos.size(); ++i)
            MostraMensagem(l.avisos[i], TipoMensagem::Aviso);
        cancela(l.avisos.last());
    }
    // A member of a local is not moved by a plain return, so the move is spelled out to avoid
    // copying the file that was read.
    return std::move(l.fonte);
}

// The table form: the scope's rows, each a record; a failure is a finding of
// the file, which is removed (an incomplete file must not be sent) while the
// run goes on. escreve writes the records.
template <typename Escreve>
void geraDaTabela(ArquivoPAD &a, const QString &procedimento, Escreve escreve)
{
    // The clauses that rethrow stand before the one for std::exception, which would otherwise take
    // an ending of the run for a fault of this one file.
    try {
        escreve();
    } catch (const AbortoSilencioso &) {
        throw;
    } catch (const ErroGravacao &) {
        // The output file itself cannot be written: the run ends, as for every file.
        throw;
    } catch (const exportacao::Interrupcao &) {
        throw;
    } catch (const ErroFatal &) {
        throw;
    } catch (const std::exception &e) {
        QString erro;
        if (dynamic_cast<const db::ErroBanco *>(&e))
            erro = textoDoErro(std::current_exception());
        else if (const auto *ap = dynamic_cast<const ErroAplicacao *>(&e))
            erro = ap->mensagem();
        else
            erro = QString::fromStdString(e.what());
        const QString mensagem =
            QStringLiteral("Ocorreu um problema no procedimento PROCEDURE ") + procedimento + QStringLiteral(".\r") + erro;
        MostraMensagem(mensagem, TipoMensagem::Erro);
        // The item's name is the file name up to its first dot in capitals: "REC_ANT.txt" gives
        // "REC_ANT".
        a.GravaErro(QString(), a.nome().section(QLatin1Char('.'), 0, 0).toUpper(), procedimento, mensagem,
                    QStringLiteral("Confira as tabelas do período anterior (botão \"Arquivos do ano anterior\") e "
                                   "gere o arquivo novamente."));
        // Discarding takes the place of closing. The return keeps control away from fecha() below,
        // which is meant for a complete file.
        a.descarta(erro);
        return;
    }
    a.fecha();
}

// The records of dynamic rows (the grouped sums of BRUB_ANT).
void geraDeLinhas(ServicosPAD &exp, ArquivoPAD &a, const db::Sql &consulta, QString (*linha)(const db::Registro &),
                  const QString &procedimento)
{
    geraDaTabela(a, procedimento, [&] {
        // The rows are all read before the file is marked or written, so a failing query leaves no
        // records behind and the count is known in advance.
        const std::vector<db::Registro> linhas = exp.db().consulta(consulta);
        a.marcaGerado();
        a.registros(static_cast<int>(linhas.size()));
        for (const db::Registro &r : linhas)
            a.registro(linha(r));
    });
}

// The records of typed rows, built as bytes one after another in one buffer
// while the rows are read (no row object, no text per row), then written, so
// that the file's progress knows their number and a failed read writes none.
void geraDeLinhasTipadas(ServicosPAD &exp, ArquivoPAD &a, const db::Sql &consulta, const LayoutPAD &layout,
                         QByteArrayView (*linha)(QByteArray &, const db::LinhaTipada &), const QString &procedimento)
{
    geraDaTabela(a, procedimento, [&] {
        QByteArray registros;
        int n = 0;
        // The row builder appends, so after n rows the buffer holds n records end to end with
        // nothing between them.
        exp.db().percorre(consulta, [&](const db::LinhaTipada &r) {
            linha(registros, r);
            ++n;
        });
        a.marcaGerado();
        a.registros(n);
        // Every record has the layout's width (LinhaBytesPAD).
        const qsizetype largura = layout.tamanho();
        // Record i starts at i * largura: with a width of 100, record 3 is bytes 300 to 399. A
        // builder that wrote one byte more or less would shift every record after it.
        for (int i = 0; i < n; ++i)
            a.registro(QByteArrayView(registros).sliced(i * largura, largura));
    });
}

// The file form of the revenue files: every record of last year's file copied.
void copiaDoArquivo(const ContextoPAD &ctx, ArquivoPAD &a, const QString &fonte,
                    QString (*linha)(const ArquivoAnterior &, const QString &, int))
{
    // The source is checked before any record is written. Unlike in geraDaTabela, a refusal here
    // ends the run.
    const FonteAnt f = fonteOuCancela(ctx, fonte);
    a.marcaGerado();
    a.registros(f.registros);
    try {
        f.arquivo->percorre([&](const QString &registro, int i) { a.registro(linha(*f.arquivo, registro, i)); });
    } catch (const ErroGravacao &) {
        // Passed on before the ErroAplicacao clause, so that trouble with the output file is not
        // reported as a failed import of the source.
        throw;
    } catch (const exportacao::Interrupcao &) {
        throw;
    } catch (const ErroAplicacao &e) {
        // May come after some records were already written; cancelling leaves the output without
        // its trailer, so it does not stay behind as a finished file.
        cancela(QStringLiteral("Erro ao importar arquivo.\r") + e.mensagem());
    }
    a.fecha();
}

// The outcome of the file form's rebuild of QORVA_BRUB_ANT.
struct PreparoBRUB {
    QStringList avisos; // warnings, then the run is cancelled
    QString erro;       // an error, then the run is cancelled
};

// Shows nothing and cancels nothing: the outcome is returned so that it can be stored before the
// snapshot and told later by BRUB_ANT. The table is touched only after all three files have been
// applied without a refusal.
PreparoBRUB preparaBRUB(const ContextoPAD &ctx, ServicosPAD &exp)
{
    PreparoBRUB p;
    RegrasBRUB regras{ctx.parametros.Municipio, ctx.ano, false};
    // Optional so that the construction, which can fail on the temporary file, sits inside the try
    // while the object lives on after it.
    std::optional<EmpenhosAnt> empenhos;
    try {
        empenhos.emplace(regras);
    } catch (const ErroAplicacao &e) {
        p.erro = QStringLiteral("Erro ao importar arquivo.\r") + e.mensagem();
        return p;
    }
    QString caminhoEmpenho;
    // EMPENHO has to come first, since the other two only add to commitments it has recorded. Each
    // source is released at the end of its turn, before the next is read.
    for (const QString &nome : {QStringLiteral("EMPENHO.TXT"), QStringLiteral("LIQUIDAC.TXT"), QStringLiteral("PAGAMENT.TXT")}) {
        LeituraAnt l = leFonte(ctx, nome);
        if (!l.avisos.isEmpty()) {
            p.avisos = l.avisos;
            return p;
        }
        try {
            if (nome.startsWith(QLatin1String("EMPENHO"))) {
                caminhoEmpenho = l.fonte.arquivo->caminho();
                empenhos->aplicaEMPENHO(*l.fonte.arquivo);
            } else if (nome.startsWith(QLatin1String("LIQUIDAC"))) {
                empenhos->aplicaLIQUIDAC(*l.fonte.arquivo);
            } else {
                empenhos->aplicaPAGAMENT(*l.fonte.arquivo);
            }
        } catch (const ErroAplicacao &e) {
            p.erro = QStringLiteral("Erro ao importar arquivo.\r") + e.mensagem();
            return p;
        }
    }
    try {
        // Reserves the table that GravaEmpenhosAnt expects its caller to hold. confirma() is
        // reached only when the old rows are deleted and all the new ones inserted.
        db::Transacao t(exp.db(), db::ReservaEscrita{{QStringLiteral("QORVA_BRUB_ANT")}});
        GravaEmpenhosAnt(exp.db(), ctx.escopo, *empenhos);
        t.confirma();
    } catch (const db::ErroBanco &e) {
        p.erro = QStringLiteral("Ocorreu erro na carga do arquivo : ") + nativo(caminhoEmpenho) + QLatin1Char('\r') +
                 e.mensagem();
    } catch (const ErroAplicacao &e) {
        p.erro = QStringLiteral("Ocorreu erro na carga do arquivo : ") + nativo(caminhoEmpenho) + QLatin1Char('\r') +
                 e.mensagem();
    }
    return p;
}

// The preparation and the generator must use this same key; with different ones the generator
// would not find the stored outcome and would rebuild the table inside the read-only snapshot.
const QString kChavePreparoBRUB = QStringLiteral("BRUB_ANT: reconstrução pelos arquivos");

} // namespace

// Stores the outcome and leaves it unexamined, since warnings and cancellation belong to BRUB_ANT.
// In the table form the rows are used as they stand and there is nothing to prepare.
void PreparaBRUB_ANT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    if (!ctx.ImpArqAntTabela)
        exp.daExecucao<PreparoBRUB>(kChavePreparoBRUB, [&] { return preparaBRUB(ctx, exp); });
}

// The output is opened before the source is looked at, so a cancellation finds it open and without
// its trailer. The layout passed along must be the one LinhaBREC_ANT writes, because its width is
// used to cut the records apart.
void BREC_ANT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BREC_ANT.TXT"),
                                   QStringLiteral("4.1. BALANCETE DA RECEITA - PERÍODO ANTERIOR "));
    if (ctx.ImpArqAntTabela)
        geraDeLinhasTipadas(exp, a, ConsultaBREC_ANT(ctx.escopo), LayoutBREC_ANT(), LinhaBREC_ANT,
                            QStringLiteral("GERA_BREC_ANT_TABELA"));
    else
        copiaDoArquivo(ctx, a, QStringLiteral("BAL_REC.TXT"), LinhaBREC_ANTDeArquivo);
}

// Follows the same two routes as BREC_ANT, with RECEITA.TXT as the source of the file form.
void REC_ANT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("REC_ANT.txt"), QStringLiteral("4.2. RECEITA - PERÍODO ANTERIOR "));
    if (ctx.ImpArqAntTabela)
        geraDeLinhasTipadas(exp, a, ConsultaREC_ANT(ctx.escopo), LayoutREC_ANT(), LinhaREC_ANT,
                            QStringLiteral("GERA_REC_ANT_TABELA"));
    else
        copiaDoArquivo(ctx, a, QStringLiteral("RECEITA.TXT"), LinhaREC_ANTDeArquivo);
}

// Both forms end by writing the grouped rows of the table; the file form first makes sure that the
// table was rebuilt from last year's files.
void BRUB_ANT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BRUB_ANT.txt"),
                                   QStringLiteral("4.3. BALANCETE POR RÚBRICA - PERÍODO ANTERIOR "));
    if (!ctx.ImpArqAntTabela) {
        // Rebuilt before the run's snapshot (PreparaBRUB_ANT); made here when
        // the generator runs on its own.
        const PreparoBRUB &p = exp.daExecucao<PreparoBRUB>(kChavePreparoBRUB, [&] { return preparaBRUB(ctx, exp); });
        // Warnings are presented as in fonteOuCancela, the last one ending the run. Either kind of
        // outcome cancels before the table is read, so rows that were not rebuilt are never
        // written as if they were.
        if (!p.avisos.isEmpty()) {
            for (int i = 0; i + 1 < p.avisos.size(); ++i)
                MostraMensagem(p.avisos[i], TipoMensagem::Aviso);
            cancela(p.avisos.last());
        }
        if (!p.erro.isEmpty())
            cancela(p.erro);
    }
    geraDeLinhas(exp, a, ConsultaBRUB_ANT(ctx.escopo), LinhaBRUB_ANT, QStringLiteral("GERA_BRUB_ANT_TABELA"));
}

void BVER_ANT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("BVER_ANT.txt"),
                                   QStringLiteral("4.4. BALANCETE DE VERIFICAÇÃO - PERÍODO ANTERIOR "));
    if (ctx.ImpArqAntTabela) {
        geraDeLinhasTipadas(exp, a, ConsultaBVER_ANT(ctx.escopo), LayoutBVER_ANT(), LinhaBVER_ANT,
                            QStringLiteral("GERA_BVER_ANT_TABELA"));
        return;
    }
    // The file form goes straight from the source to the output and does not touch the table.
    const FonteAnt f = fonteOuCancela(ctx, QStringLiteral("BVER_ENC.TXT"), QStringLiteral("Arquivo : "));
    std::vector<ContaBverAnt> contas;
    try {
        contas = SomaBVER_ENC(*f.arquivo);
    } catch (const ErroAplicacao &e) {
        cancela(QStringLiteral("Erro ao importar arquivo.\r") + e.mensagem());
    }
    a.marcaGerado();
    // The number of totals, not f.registros: merged and all-zero records make it smaller than the
    // count of the source.
    a.registros(static_cast<int>(contas.size()));
    QByteArray linha;
    for (const ContaBverAnt &c : contas) {
        // The same record as the table form's, from the texts' bytes.
        const std::string textos[8] = {paraWin1252Std(c.CONTA), paraWin1252Std(c.UNIORCAM), paraWin1252Std(c.TITCO),
                                       paraWin1252Std(c.TIPO),  paraWin1252Std(c.NIVEL),    paraWin1252Std(c.ESCRITURACAO),
                                       paraWin1252Std(c.NATUREZA), paraWin1252Std(c.ISF)};
        // The converted texts stay in the local array until the record is written, so b does not
        // depend on temporaries.
        ContaBverAntBytes b{textos[0], textos[1], textos[2], textos[3], textos[4], textos[5], textos[6], textos[7]};
        for (std::size_t k = 0; k < 6; ++k)
            b.centavos[k] = c.valores[k].centavos();
        // LinhaBVER_ANT appends, so the buffer is emptied for each record; otherwise the earlier
        // records would stay in front of the new one.
        linha.resize(0);
        a.registro(LinhaBVER_ANT(linha, b));
    }
    a.fecha();
}

} // namespace qorva::pad
