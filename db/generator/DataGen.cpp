/*
 * Generates synthetic municipal accounting databases for a chosen year and the year before it,
 * plus the configuration files that point at them. generate() refuses or removes existing files,
 * builds both years, then adds parameters and, for the demo size, journal numbering, reconciled
 * cash orders and last December's export. For each year one builder draws figures from streams
 * seeded by the year, keeps budget lines, commitments, accounts and events in memory, and writes
 * through one batch inserter. Events become journal rows in a single late step. Once the batch is
 * finished, further steps reopen the database and work in SQL.
 */
#include "DataGen.h"

#include "BaseDados.h"
#include "BatchInsert.h"
#include "Configuracao.h"
#include "DadosMapeamento.h"
#include "Database.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "IniFile.h"
#include "Inicio.h"
#include "MessageSink.h"
#include "Renumeracao.h"
#include "Prng.h"
#include "SchemaInstaller.h"
#include "SuiteData.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

namespace qorva::datagen {

namespace {

using Cents = std::int64_t;

// Literals in this source are UTF-8, and accented text has to come through here. The QLatin1String
// and fromLatin1 calls elsewhere are meant for codes and other plain ASCII; an accented literal
// sent through them would turn each accented letter into two wrong characters.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }
// Amounts stay whole cents in a 64-bit integer until this call, so shares and percentages are
// integer divisions that truncate. Code that splits an amount therefore gives the last part the
// remainder instead of computing it separately.
db::Value money(Cents c) { return Decimal::fromCents(c); }
db::Value text(const QString &s) { return s; }
// Turns an empty string into NULL, for optional columns. Where a blank must be stored as a blank,
// as blankRestoYear() does, text() has to be used instead.
db::Value textOrNull(const QString &s) { return s.isEmpty() ? db::Value(db::Null{}) : db::Value(s); }
db::Value num(qint64 v) { return v; }
db::Value day(const QDate &d) { return d; }
const db::Value kNull = db::Null{};

// sizeConf() fills this struct by position, so adding or moving a field shifts the numbers in all
// three of its lists. Limits use 0 for "no limit", but amountDivisor is a divisor and needs at
// least 1.
struct SizeConf {
    int suppliers;
    int commitments;
    int actionLimit;      // actions per entity, 0 = all
    int elementLimit;     // elements per action, 0 = all
    int resourceLimit;    // resources per element, 0 = all
    int revenueLimit;     // revenue records per entity, 0 = all
    int receiptsPerMonth; // per revenue record
    int receiptMonths;    // months of the year with receipts
    int extraLimit;       // extra-budgetary records per entity, 0 = all
    int decrees;
    int amountDivisor; // keeps the year's totals near a real municipality's
};

// Tiny reads as 8 suppliers, 24 commitments, 3 actions per entity, 2 elements, 1 resource, 3
// revenue records, 1 receipt a month for 3 months, 2 extra records, 1 decree and a divisor of 1.
// Demo and Large lift the limits with zeros; their amounts are divided by 2 and by 50, since many
// more commitments share the same price ranges.
SizeConf sizeConf(Size size)
{
    switch (size) {
    case Size::Tiny:
        return {8, 24, 3, 2, 1, 3, 1, 3, 2, 1, 1};
    case Size::Demo:
        return {250, 4000, 0, 0, 0, 0, 3, 12, 0, 12, 2};
    case Size::Large:
        return {4000, 100000, 0, 0, 0, 0, 40, 12, 0, 60, 50};
    }
    return {};
}

// Pads but does not cut: pad(7, 3) gives "007" and pad(1234, 3) stays "1234". Where the width of a
// code matters, the caller has to keep the number within it.
QString pad(qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

// Eleven revenue levels: how many characters of the 23-character code
// each keeps.
constexpr int kRevenueCut[12] = {0, 1, 2, 3, 4, 7, 9, 11, 14, 17, 20, 23};
// Supplies the tail of a shortened revenue code, dots included, so an ancestor has the same 23
// characters as the code it came from.
const QString kRevenueTemplate = QStringLiteral("0000.00.0.0.00.00.00.00");

// Keeps the first characters of the code and takes the rest from the template. For
// "1718.03.1.1.00.00.00.00", level 4 keeps 4 characters and gives "1718.00.0.0.00.00.00.00"; level
// 5 keeps 7 and gives "1718.03.0.0.00.00.00.00". The level indexes the cut table, so it must lie
// between 0 and 11.
QString revenueAncestor(const QString &code, int level)
{
    const int n = kRevenueCut[level];
    return code.left(n) + kRevenueTemplate.mid(n);
}

// The level is the first one at which the code equals its own ancestor, that is, where nothing but
// zeros is left to cut. "1718.03.1.1.00.00.00.00" first matches with 11 characters kept, so it is
// level 7.
int revenueLevel(const QString &code)
{
    for (int k = 1; k <= 11; ++k)
        if (revenueAncestor(code, k) == code)
            return k;
    // Level 11 keeps all 23 characters, so a code of that length has matched inside the loop; this
    // value is left for longer strings.
    return 11;
}

// Nine account levels of a 13-digit code.
constexpr int kAccountCut[10] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13};

// Levels above 9 are clamped, because the chart rows fill ten columns N1 to N10 from nine levels:
// N10 repeats the full code of N9. For "1111102000000", level 5 gives "1111100000000" and level 6
// already gives the code itself.
QString accountAncestor(const QString &code, int level)
{
    const int n = kAccountCut[std::min(level, 9)];
    return code.left(n) + QString(13 - n, QLatin1Char('0'));
}

// Works like revenueLevel(): the first level whose ancestor is the code itself. "1111102000000"
// needs 7 leading digits and is therefore level 6. A zero at the end of a group cannot be told
// from padding, so the level is read from the digits alone.
int accountLevel(const QString &code)
{
    for (int k = 1; k <= 9; ++k)
        if (accountAncestor(code, k) == code)
            return k;
    return 9;
}

// CNPJ and CPF with valid check digits, formatted.
QString checkDigits(const QString &digits, const std::vector<int> &weights)
{
    // Digits are taken from the left, one per weight, so the string must have at least as many
    // digits as there are weights. That is why the second check digit needs a longer weight list
    // and the first digit already appended.
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += digits.at(static_cast<qsizetype>(i)).digitValue() * weights[i];
    // Modulo 11 rule: remainders 0 and 1 give digit 0, others 11 minus the remainder. For
    // 123456789 the weighted sum is 210, remainder 1, digit 0; with that digit appended the sum is
    // 255, remainder 2, digit 9, hence 123.456.789-09.
    const int r = sum % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}

// Eight random digits and the fixed "0001" make the twelve that the first check digit covers. The
// result is formatted text of 18 characters; licitaconProcurements() strips the punctuation where
// a table wants digits alone.
QString makeCnpj(Prng &rng)
{
    QString d = pad(rng.below(100000000), 8) + QStringLiteral("0001");
    d += checkDigits(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    // Must come after the first digit has been appended: its thirteen weights reach one position
    // further than the twelve above.
    d += checkDigits(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

// Nine random digits plus two check digits, formatted. One draw is taken from the stream, so a
// call added in the middle of a step changes what that step draws afterwards.
QString makeCpf(Prng &rng)
{
    QString d = pad(rng.below(1000000000), 9);
    d += checkDigits(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    d += checkDigits(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

QDate randomDate(Prng &rng, int year, int month)
{
    // The draw is an offset from day 1, with the month's real length as its bound, so February
    // gives offsets 0 to 27 or 28 and the date stays inside the month.
    const QDate first(year, month, 1);
    return first.addDays(rng.below(first.daysInMonth()));
}

// A resource with the link-table form of its code.
struct Res {
    QString fon, vingrupo, vincodigo, fonro;
};

// An unknown code throws, which stops the whole build. A resource named in one of this file's
// tables must therefore exist in ref::resources(). The search is linear and returns the reference
// entry itself, not a copy.
const ref::Resource &resourceOf(const QString &fon)
{
    for (const auto &r : ref::resources())
        if (u(r.fon) == fon)
            return r;
    throw std::runtime_error("recurso desconhecido: " + fon.toStdString());
}

// The two link codes come from the reference table, while fonro is the caller's: "0000" unless a
// commitment carries one of its own, as writeCommitments() passes on.
Res res(const QString &fon, const QString &fonro = QStringLiteral("0000"))
{
    const auto &r = resourceOf(fon);
    return {fon, u(r.vingrupo), u(r.vincodigo), fonro};
}

// Matches the whole code "C.G.MM.EE". A code with its unfolding still attached, such as
// "3.3.90.30.07", is not found and throws.
const ref::Element &elementOf(const QString &code)
{
    for (const auto &e : ref::elements())
        if (u(e.code) == code)
            return e;
    throw std::runtime_error("elemento desconhecido: " + code.toStdString());
}

// One accounting event: its entries share a sequence number and a document.
struct Posting {
    // One journal row in the making: debit or credit is non-zero, not both, and res may be left
    // empty. journal() decides by the account's prefix whether the resource is written.
    QString balco;
    Cents debit = 0;
    Cents credit = 0;
    Res res;
};

struct Event {
    QDate date;
    int ug = 0;
    // The kind of entry, which journal() also uses to order the events of one day: 1 for the
    // opening balances, 2 for ordinary movement, 31 and 32 for the closing. Thus openings come
    // before the day's other events and closings after them, whatever order they were created in.
    int ie = 2;
    QString evento, anoDoc, ndoc, discri;
    // Zero means the event has no commitment behind it; chave() then falls back to the document
    // number.
    int pkemp = 0;
    std::vector<Posting> rows;
    long long order = 0; // creation order, to sort stably

    // A debit and the matching credit; a negative amount reverses them.
    void pair(const QString &debit, const QString &credit, Cents amount, const Res &r = {})
    {
        // A zero amount adds no rows. An event left without rows is skipped by journal() and takes
        // no sequence number, so callers may post amounts that can be zero, such as the empty
        // allotment of a special credit line.
        if (amount == 0)
            return;
        // Keeps both journal columns non-negative. pair(A, B, -500) becomes pair(B, A, 500): B is
        // debited and A credited. Annulments, returned payments, deductions and reduced allotments
        // rely on this and simply pass their negative amount.
        if (amount < 0) {
            pair(credit, debit, -amount, r);
            return;
        }
        // Both rows carry the same amount and resource, so what is posted through here balances by
        // itself. A transfer between two resources on one account does not fit and pushes its rows
        // directly, as financiaFontes() does.
        rows.push_back({debit, amount, 0, r});
        rows.push_back({credit, 0, amount, r});
    }
};

// A budget line. Its figures are gathered in stages: buildCommitments() sums committed and derives
// dotac, buildAllotmentChanges() adds to altdo, and expenditure() writes the DESDIS row only
// afterwards. Changing a figure later would not reach the database.
struct Ficha {
    int ficha = 0;
    int empresa = 0;
    int poder = 0;
    QString orgao, unidade, funcao, subfuncao, programa, projativ;
    QString element; // "C.G.MM.EE"
    QString fon;
    QString credito = QStringLiteral("OR");
    Cents committed = 0;
    Cents dotac = 0;
    Cents altdo = 0;
};

// A payment order with one share per bank account it draws on. A returned payment is stored as a
// second Payment with the same ordpgseq, a later date and a negative share.
struct Payment {
    int ordpgseq = 0;
    QDate date;
    std::vector<std::pair<int, Cents>> shares; // bank account, amount
};

// One instalment of a commitment. numsub counts from 1 within the commitment, numliq runs on per
// entity. annulled is a positive part of amount, so the sum payable and posted is amount minus
// annulled.
struct Liquidation {
    int numsub = 0;
    int numliq = 0;
    QDate date;
    Cents amount = 0;
    Cents annulled = 0;
    QString produ;
    bool invoice = false;
    std::vector<Payment> payments;
};

// Everything that happens to one commitment, planned in memory by buildCommitments() and written
// by writeCommitments(). pkemp is unique across entities and also numbers the later movements;
// nempg is the number within the entity, shared by the commitment and its movements.
struct Commitment {
    int pkemp = 0;
    int nempg = 0;
    int empresa = 0;
    // An index, not a pointer, which stays good because no line is added to fichas_ after
    // buildFichas().
    std::size_t ficha = 0; // index into fichas
    int codif = 0;
    QDate date;
    Cents amount = 0;
    QChar tipo = QLatin1Char('O');
    QString desdobro;
    QString subdesdobro;
    QString produ;
    int numlic = 0;
    QString licit;
    int convenio = 0;
    QString contrato;
    QString fonro; // empty: the budget line's
    QString balcoCredito;
    // Zero marks a commitment of the year itself. A value here switches on the earlier-year
    // columns of the row, a separate number series and a liquidation date early in the year.
    int restoYear = 0; // a remaining payable of that earlier year
    std::vector<Liquidation> liquidations;
    // Later movements under the same number.
    Cents annulment = 0;
    // Set together with the annulment, whose amount is stored negative; an annulment of 0 means
    // there is none and this date stays invalid.
    QDate annulmentDate;
    int annulmentPkemp = 0;
    // Positive, and 0 when there is none. Its pkemp is assigned in the second numbering pass,
    // after the commitments have theirs.
    Cents reinforcement = 0;
    int reinforcementPkemp = 0;
};

// The part of a contract that commitments need: a commitment drawn as contracted copies the
// supplier and the procurement number from here, so the three agree.
struct Contract {
    QString codigo;
    int codif = 0;
    int numlic = 0;
    int empresa = 0;
};

QString ufNome(Uf uf)
{
    switch (uf) {
    case Uf::SP: return QStringLiteral("SÃO PAULO");
    case Uf::RO: return QStringLiteral("RONDÔNIA");
    case Uf::GO: return QStringLiteral("GOIÁS");
    case Uf::PI: return QStringLiteral("PIAUÍ");
    case Uf::MA: return QStringLiteral("MARANHÃO");
    case Uf::RS: break;
    }
    return QStringLiteral("RIO GRANDE DO SUL");
}

// Includes the trailing blank, since installation() joins it directly to the name: "ESTADO DE SÃO
// PAULO" but "ESTADO DO RIO GRANDE DO SUL".
QString ufPreposicao(Uf uf)
{
    return uf == Uf::SP || uf == Uf::RO || uf == Uf::GO ? QStringLiteral("DE ") : QStringLiteral("DO ");
}

// Builds one year's database. Reference tables come first, then the steps that fill the shared
// maps and vectors, then the journal, then groups of rows numbered apart for particular reports.
// Later steps look up what earlier ones left in bank_, companies_, fichas_, events_ and the chart
// sets, so the order in run() is part of the design.
class YearBuilder {
public:
    // The seed depends on the year alone; size and state affect the data through the branches they
    // choose. A scale below 1 is raised to 1. The inserter receives the path here, before run(),
    // so the schema has to be installed by then. The large size gets higher base numbers because
    // 3000 procurements from 5001 would reach 8000, and a multiple of them would run into the sent
    // procurements numbered from 8001.
    YearBuilder(const QString &path, int year, Size size, int procurementScale = 1, Uf uf = Uf::RS)
        : uf_(uf), year_(year), scale_(std::max(1, procurementScale)), licBase_(size == Size::Large ? 100000 : 5000),
          nlicBase_(size == Size::Large ? 200000 : 15000), size_(size), conf_(sizeConf(size)),
          rng_(0x51A0C0DEull ^ (static_cast<std::uint64_t>(year) * 0x9E3779B1ull)), ins_(path), path_(path)
    {
    }

    // Calls are grouped by dependence. suppliers() fills the lists that procurement() and
    // expenditure() draw from; chart() must precede additions to the chart; bankAccounts() must
    // precede whatever pays or receives; expenditure() must precede the steps that copy a budget
    // line or continue its numbers.
    void run()
    {
        installation();
        entities();
        classification();
        suppliers();
        chart();
        bankAccounts();
        procurement();
        expenditure();
        extraBudgetary();
        revenue();
        openingAndClosing();
        // Writes the events gathered so far and is called once. A step whose movement has to
        // appear in the journal through newEvent() belongs before this call; later steps that need
        // journal rows insert them directly.
        journal();
        remainingPayablesOnExtraLines();
        extraordinaryCreditDecrees();
        supplementaryRegister();
        moduleCodeTables();
        licitaconProcurements();
        licitaconSentItemsAndUnits();
        licitaconLotesAndItems();
        licitaconPersonsAndCommissions();
        licitaconContractItems();
        constitutionalIndices();
        personnelAnnex();
        personnelTrajectory();
        programasSaudeRcl();
        fiscalManagementAnnexes();
        pessoalEstados();
        remainingPayables();
        // Ends the batch before the steps below open connections of their own on the same path.
        // Those steps select and update rows by SQL, so the rows have to be in the database by
        // now; nothing may be sent to add() after this.
        ins_.finish();
        commissionDocuments();
        verbasIndenizatoriasRO();
        reportNotes();
        vinculosProgramasSaude();
        procurementEventDocuments();
        // Both contract steps number their events after the highest CODEVENTO found, so swapping
        // them would change the event numbers, and with them the codes of the documents attached
        // to the published extracts.
        licitaconContractChanges();
        licitaconContracts();
        if (size_ == Size::Large)
            documentSizes();
    }

private:
    // Both years hold a whole year of movement, so any month can be reported.
    QDate yearStart() const { return QDate(year_, 1, 1); }
    // 2018 to 2021 use the revenue chart of those years; later years keep
    // today's, so the exports' tests and benchmarks see the same data.
    bool chart2018() const { return year_ >= 2018 && year_ <= 2021; }
    // Chooses the revenue list by year and state. Callers hold the result by reference and walk it
    // several times, so the extended list for states other than RS lives in a member.
    const std::vector<ref::Revenue> &revenues() const
    {
        if (!chart2018())
            return ref::revenues();
        if (uf_ == Uf::RS)
            return ref::revenues2018();
        // Filled on the first call and reused afterwards. The const method can do so because the
        // member is mutable; building the list anew each time would invalidate references a caller
        // may be iterating over.
        if (revenuesUf_.empty()) {
            // The other states' models also read the bench amendments and,
            // in 2018, the servers' contributions under that year's code.
            revenuesUf_ = ref::revenues2018();
            revenuesUf_.push_back({1, "1718.08.2.1.00.00.00.00",
                                   "TRANSFERÊNCIAS DECORRENTES DE EMENDAS PARLAMENTARES DE BANCADA - PRINCIPAL", "0001",
                                   "0401", "4521201000000", 10000000, 40000000});
            // Of the years of the 2018 chart, only 2018 itself gets this entry, and it belongs to
            // entity 3.
            if (year_ == 2018)
                revenuesUf_.push_back({3, "1210.04.2.1.00.00.00.00",
                                       "CONTRIBUIÇÃO DO SERVIDOR ATIVO CIVIL PARA O RPPS - PRINCIPAL",
                                       "0050", "1101", "4211101000000", 50000000, 90000000});
        }
        return revenuesUf_;
    }
    mutable std::vector<ref::Revenue> revenuesUf_;
    const std::vector<ref::Deduction> &deductions() const
    {
        return chart2018() ? ref::deductions2018() : ref::deductions();
    }
    const std::vector<ref::Named> &revenueGroups() const
    {
        return chart2018() ? ref::revenueGroups2018() : ref::revenueGroups();
    }
    QDate yearEnd() const { return QDate(year_, 12, 31); }

    // Values are matched to the column list by position, so a column added to one must be added to
    // the other at the same place. The braces that callers use evaluate their elements from left
    // to right, so reordering columns that contain random draws also changes the data.
    void add(const char *table, const char *columns, const db::Params &values)
    {
        ins_.add(QLatin1String(table), QLatin1String(columns), values);
    }

    // Returns a reference that the caller goes on filling with document numbers and postings. It
    // stays valid when more events are added, because push_back on a deque does not move existing
    // elements; extraBudgetary() works on two at once.
    Event &newEvent(const QDate &date, int ug, const QString &evento, const QString &discri)
    {
        events_.push_back({});
        Event &e = events_.back();
        e.date = date;
        e.ug = ug;
        e.evento = evento;
        // Descriptions are cut to 180 characters here, once for all callers.
        e.discri = discri.left(180);
        // The size after the push, so the first event gets 1. journal() uses it as the last sort
        // key.
        e.order = static_cast<long long>(events_.size());
        return e;
    }

    void installation()
    {
        add("VERSAO", "NROSCRIPT", {num(13244)});
        // The year and the state come from the constructor. escreveParametrosVereadores() later
        // reads HABITANTES back from this row.
        add("CADCLI",
            "CGC, CLNT1, CLNT2, CLNT3, CID, ENDERE, MEXER, EST, ESTADO, EMPRESA, CEP, CIDADE_IBGE, COD_MUNIC, "
            "HABITANTES, BLOQBANCO, BLOQNOME, BLOQMSG",
            {text(u(ref::entities()[0].cgc)), text(u("PREFEITURA MUNICIPAL DE SÃO JOÃO DO SUL")),
             text(QStringLiteral("ESTADO ") + ufPreposicao(uf_) + ufNome(uf_)), text(u("SECRETARIA MUNICIPAL DA FAZENDA")),
             text(u("SÃO JOÃO DO SUL")), text(u("PRAÇA DA MATRIZ, 100 - CENTRO")), text(QString::number(year_)),
             text(ufSigla(uf_)), text(ufNome(uf_)), num(1),
             text(QStringLiteral("95990-000")), text(QStringLiteral("4318499")), num(431849), num(18452),
             text(QStringLiteral("N")), kNull, kNull});
        add("LOGO", "MOSTRA", {text(QStringLiteral("N"))});
        // Report flags and the reports' signature block.
        const auto [irrf, pacs, pacsReDesp] = bandeirasRO();
        // The first three flags follow the state and year through bandeirasRO(). For RO a further
        // flag of this row, VERBAS, is switched on after the batch is finished.
        add("PARAMSTN", "IRRF, PACS, PACS_RE_DESP, CONTR, BRASAO_STN, IMPORTADO, SEMESTRAL, PIB",
            {text(irrf), text(pacs), text(pacsReDesp), text(QStringLiteral("N")),
             text(QStringLiteral("S")), text(QStringLiteral("N")), text(QStringLiteral("N")), text(QStringLiteral("N"))});
        add("PARAMRELATORIO",
            "ID, ASSINAR577, NOME1, CARGO1, CPF1, ASSINA1, NOME2, CARGO2, CPF2, ASSINA2, NOME3, CARGO3, CPF13, ASSINA3, "
            "ASSINA4, ASSINA5",
            {num(1), text(QStringLiteral("N")), text(u("JOSÉ CARLOS PEREIRA")), text(u("PREFEITO MUNICIPAL")),
             text(QStringLiteral("123.456.789-09")), text(QStringLiteral("S")), text(u("MARIA HELENA SOUZA")),
             text(u("SECRETÁRIA MUNICIPAL DA FAZENDA")), text(QStringLiteral("987.654.321-00")), text(QStringLiteral("S")),
             text(u("ANTÔNIO LUÍS FERREIRA")), text(u("CONTADOR - CRC RS-054321/O")), text(QStringLiteral("111.444.777-35")),
             text(QStringLiteral("S")), text(QStringLiteral("N")), text(QStringLiteral("N"))});
        add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
            {text(QStringLiteral("CONTAS")), text(QStringLiteral("RECEITA_DETALHE")), text(QStringLiteral("S")),
             text(u("Controla o saldo financeiro do desconto pelo detalhamento da ficha de receita"))});
        add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
            {text(QStringLiteral("CONTAS")), text(QStringLiteral("CTA_PAG_DESCO")), text(QStringLiteral("S")),
             text(u("Conta de pagamento dos descontos"))});
        add("CONFIG_KVOL", "MODULO, PARAMETRO, VALOR, DESCRICAO",
            {text(QStringLiteral("GERAL")), text(QStringLiteral("BLOCO_NOTAS")), text(QStringLiteral("notepad.exe")),
             kNull});
    }

    void entities()
    {
        // One row per reference entity, whatever the size. The ledger date is set in both years,
        // while the journal lock appears only when the year lies before currentYear_; in the
        // current year it is NULL.
        for (const auto &e : ref::entities()) {
            // The ledger is posted up to the year's end, since the data covers
            // it; a closed year also has its journal locked.
            const db::Value lancado = day(QDate(year_, 12, 31));
            const db::Value lock = year_ < currentYear_ ? day(QDate(year_, 12, 31)) : kNull;
            add("TABEMPRESA",
                "EMPRESA, NOME, CGC, TIPO, TRAVA, TRAVADIARIO, INCORPORADO, CODAUDESP, TIPO_TCE4, NOME_CONT, CRC_CONT",
                {num(e.code), text(u(e.name)), text(u(e.cgc)), num(e.tipo), lancado, lock, text(QStringLiteral("N")),
                 e.tipo == 8 ? num(e.code) : kNull, text(u(e.unit)), text(u(kAccountantName)),
                 text(QString::fromLatin1(kAccountantCrc))});
        }
        add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(1), text(u("CONSOLIDADO - MUNICÍPIO DE SÃO JOÃO DO SUL"))});
        add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(2), text(u("PODER EXECUTIVO - ADMINISTRAÇÃO DIRETA E INDIRETA"))});
        add("TABEMPGRUPO", "GRUPO, DESCRICAO", {num(3), text(u("GRUPO SEM ENTIDADES"))});
        // Group 1 takes in entities 1, 2 and 3, group 2 leaves out entity 2, and group 3 gets no
        // members, which gives the program an empty group to deal with. The previous December's
        // export asks for group 1.
        for (int e : {1, 2, 3})
            add("TABEMPREL", "GRUPO, EMPRESA", {num(1), num(e)});
        for (int e : {1, 3})
            add("TABEMPREL", "GRUPO, EMPRESA", {num(2), num(e)});
    }

    void classification()
    {
        // The reference list has one entry per unit, so an organ with several units turns up
        // repeatedly. The set of power plus organ code lets only its first appearance write a
        // TABORGAO row.
        std::set<QString> organsDone;
        for (const auto &o : ref::organs()) {
            const QString key = QString::number(o.poder) + u(o.orgao);
            if (organsDone.insert(key).second)
                add("TABORGAO", "PODER, ORGAO, NOME, EMPRESA", {num(o.poder), text(u(o.orgao)), text(u(o.name)), num(o.entity)});
            add("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE, EMPRESA",
                {text(codlo(o.poder, u(o.orgao), u(o.unidade))), num(o.poder), text(u(o.orgao)), text(u(o.unidade)),
                 text(u(o.unitName)), text(u(o.codtce)), num(o.entity)});
        }
        for (const auto &f : ref::functions())
            add("TABFUNCAO", "FUNCAO, NOME", {text(u(f.code)), text(u(f.name))});
        // The code is read as two characters of function, one separator and the subfunction:
        // "10.301" is stored as subfunction 301 under function 10.
        for (const auto &s : ref::subfunctions())
            add("TABSUBFUNCAO", "SUBFUNCAO, NOME, FUNCAO", {text(u(s.code).mid(3)), text(u(s.name)), text(u(s.code).left(2))});
        for (const auto &p : ref::programmes())
            add("TABPROGRAMA", "PROGRAMA, NOME", {text(u(p.code)), text(u(p.name))});
        for (const auto &p : ref::projects())
            add("TABPROJATIV", "PROJATIV, NOME", {text(u(p.code)), text(u(p.name))});
        for (const auto &r : ref::resources()) {
            add("FONCODIGO", "FONCODIGO, FONCODIGODESC", {text(u(r.fon)), text(u(r.name))});
            add("VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, DETALHAMENTO, FONCODIGO",
                {text(u(r.vingrupo)), text(u(r.vincodigo)), text(u(r.name)), kNull, text(u(r.fon))});
        }
        for (const auto &g : ref::itemGroups())
            add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                catecRow(u(g.code), u(g.name), QStringLiteral("S")));
        for (const auto &e : ref::elements()) {
            const QString code = u(e.code);
            // An element whose single unfolding is "00" has nothing below it and is stored as
            // analytic, "A". With real unfoldings its ".00" row becomes the heading, "S", and each
            // unfolding gets an "A" row.
            const bool unfolded = e.unfoldings.size() > 1 || u(e.unfoldings[0].code) != QLatin1String("00");
            add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                catecRow(code + QStringLiteral(".00"), u(e.name), unfolded ? QStringLiteral("S") : QStringLiteral("A")));
            if (!unfolded)
                continue;
            for (const auto &d : e.unfoldings)
                add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                    catecRow(code + QLatin1Char('.') + u(d.code), u(d.name), QStringLiteral("A")));
        }
        // The sub-item "01.00.00" of 3.3.90.30.07 is the one buildCommitments() gives to about
        // half the commitments of that unfolding, so its row has to exist.
        add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
            {text(QStringLiteral("3.3.90.30.07")), text(QStringLiteral("01.00.00")), text(u("GÊNEROS PARA MERENDA ESCOLAR")),
             text(QStringLiteral("3.3.90.30.07.01.00.00"))});
        add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
            {text(QStringLiteral("3.3.90.30.07")), text(QStringLiteral("02.00.00")), text(u("GÊNEROS PARA ALIMENTAÇÃO DE SERVIDORES")),
             text(QStringLiteral("3.3.90.30.07.02.00.00"))});
    }

    // Splits the code by position: "3.3.90.30.07" gives category 3, group 3, modality 90, element
    // 30 and unfolding 07. The nine values follow the column list its callers repeat, so that list
    // and this one change together.
    static db::Params catecRow(const QString &catec, const QString &name, const QString &tipo)
    {
        return {text(catec), text(name), text(tipo), text(QStringLiteral("S")), text(catec.mid(0, 1)),
                text(catec.mid(2, 1)), text(catec.mid(4, 2)), text(catec.mid(7, 2)), text(catec.mid(10, 2))};
    }

    // Two digits of power, then organ and unit: codlo(2, "05", "01") is "020501". The same key is
    // written to TABUNIDADE and to the budget lines, so both must be built here.
    static QString codlo(int poder, const QString &orgao, const QString &unidade)
    {
        return pad(poder, 2) + orgao + unidade;
    }

    QString personName(Prng &r)
    {
        return u(r.pick(ref::firstNames())) + QLatin1Char(' ') + u(r.pick(ref::surnames())) + QLatin1Char(' ') +
               u(r.pick(ref::surnames()));
    }

    void suppliers()
    {
        // Each step takes a fork of its own number and draws from nothing else, which is meant to
        // let one step change without disturbing another. A new step needs a number not yet used
        // in this class; within a step, the order of draws is what fixes the data.
        Prng r = rng_.fork(1);
        static const char *fixed[] = {
            "COMPANHIA ESTADUAL DE DISTRIBUIÇÃO DE ENERGIA ELÉTRICA - CEEE", "COMPANHIA RIOGRANDENSE DE SANEAMENTO - CORSAN",
            "INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS", "BANCO DO BRASIL S.A.", "OI S.A. - EM RECUPERAÇÃO JUDICIAL",
            "FOLHA DE PAGAMENTO - SERVIDORES MUNICIPAIS",
        };
        static const char *companyForms[] = {
            "COMERCIAL %1 LTDA", "CONSTRUTORA %1 LTDA", "AUTO PEÇAS %1 LTDA", "FARMÁCIA %1 LTDA",
            "POSTO DE COMBUSTÍVEIS %1 LTDA", "%1 MATERIAIS DE CONSTRUÇÃO LTDA", "%1 & %2 LTDA", "TRANSPORTES %1 EIRELI",
            "%1 SERVIÇOS MÉDICOS LTDA", "PAPELARIA %1 ME",
        };
        // At least eight, so two suppliers exist beyond the six fixed ones even in the smallest
        // size.
        const int n = std::max(conf_.suppliers, 8);
        for (int i = 1; i <= n; ++i) {
            QString name;
            QString doc;
            QString tipo;
            // Codes 1 to 6 are the fixed names in array order. Code 6 is the payroll, and
            // buildCommitments() names that number directly, so the array must keep its order.
            if (i <= 6) {
                name = u(fixed[i - 1]);
                doc = makeCnpj(r);
                tipo = QStringLiteral("01");
            } else if (r.chance(35)) {
                name = personName(r);
                doc = makeCpf(r);
                tipo = QStringLiteral("02");
            } else {
                name = u(companyForms[r.below(10)]);
                name.replace(QStringLiteral("%1"), u(r.pick(ref::surnames())));
                // The second surname is drawn even when the form has no second place for it. Every
                // company thus uses the same number of draws here, whichever form it gets.
                name.replace(QStringLiteral("%2"), u(r.pick(ref::surnames())));
                doc = makeCnpj(r);
                tipo = QStringLiteral("01");
            }
            const bool local = r.chance(70);
            add("DESFOR", "CODIF, NOME, INSMF, INEST, INSCIM, CODTIP, ENDER, CEPCI, UF, CEP, TELEF, FAX, CARGO, CRCINSC",
                {num(i), text(name.left(80)), text(doc), tipo == QLatin1String("01") ? text(pad(r.below(10000000000LL), 10)) : kNull,
                 text(pad(r.below(100000), 6)), text(tipo),
                 text(u(r.pick(ref::streets())) + QStringLiteral(", ") + QString::number(r.range(10, 2500))),
                 text(local ? u("SÃO JOÃO DO SUL") : u(r.chance(50) ? "PORTO ALEGRE" : "CAXIAS DO SUL")),
                 text(QStringLiteral("RS")), text(QStringLiteral("95") + pad(r.below(1000), 3) + QStringLiteral("-000")),
                 text(QStringLiteral("(54) 3") + pad(r.below(1000), 3) + QLatin1Char('-') + pad(r.below(10000), 4)), kNull,
                 kNull, kNull});
            // The fixed suppliers go into neither list, so random draws for contracts and
            // purchases do not hit the payroll or a utility. Only drawn companies and natural
            // persons are candidates.
            if (tipo == QLatin1String("02"))
                persons_.push_back(i);
            else if (i > 6)
                companies_.push_back(i);
        }
        // The people the supplementary register names.
        const int accountant = accountant_ = n + 1;
        add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO, CRCINSC",
            {num(accountant), text(u(kAccountantName)), text(makeCpf(r)), text(QStringLiteral("02")),
             text(QStringLiteral("RS")), text(u("CONTADORA")), text(QString::fromLatin1(kAccountantCrc))});
        // The mayor is stored right after the accountant; supplementaryRegister() finds the row as
        // accountant_ + 1, so the two codes must stay adjacent.
        add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CARGO",
            {num(accountant + 1), text(u("JOSÉ CARLOS MÜLLER")), text(makeCpf(r)), text(QStringLiteral("02")),
             text(QStringLiteral("RS")), text(QStringLiteral("PREFEITO MUNICIPAL"))});
        // If chance produced no person or no company, the last supplier stands in. Later steps
        // draw an index below the list's size and need at least one element.
        if (persons_.empty())
            persons_.push_back(n);
        if (companies_.empty())
            companies_.push_back(n);
    }

    void chart()
    {
        // Sorted by code, and ancestors are padded with zeros, so a heading is written before the
        // accounts under it: "1111100000000" precedes "1111102000000".
        std::map<QString, QString> titles; // code -> title, analytic and synthetic
        std::set<QString> analytic;
        for (const auto &a : ref::accounts()) {
            titles[u(a.code)] = u(a.title);
            analytic.insert(u(a.code));
        }
        std::map<QString, QString> groupTitles;
        for (const auto &g : ref::accountGroups())
            groupTitles[u(g.code)] = u(g.title);
        for (const auto &a : ref::accounts()) {
            const QString code = u(a.code);
            // Adds the headings the reference accounts lack, from level 1 up to just above the
            // account. A heading takes its title from the account groups if it has one there,
            // otherwise from the first account that needed it; a code already titled is left
            // alone.
            for (int k = 1; k < accountLevel(code); ++k) {
                const QString anc = accountAncestor(code, k);
                if (titles.count(anc))
                    continue;
                auto g = groupTitles.find(anc);
                titles[anc] = g != groupTitles.end() ? g->second : u(a.title);
            }
        }
        for (const auto &[code, title] : titles) {
            // Remembered so that contaComNiveis() and personnelAnnex() can add accounts later
            // without writing a code twice.
            chartCodes_.insert(code);
            const QChar cls = code.at(0);
            const bool isAnalytic = analytic.count(code) > 0;
            // The first digit decides both flags. Classes 1, 3, 5 and 7 have a debit balance, the
            // others a credit one; classes 1 to 4 are group P, 5 and 6 group O, the rest C.
            const QString dc = QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C");
            const QString grupo = QStringLiteral("1234").contains(cls) ? QStringLiteral("P")
                                  : QStringLiteral("56").contains(cls) ? QStringLiteral("O")
                                                                        : QStringLiteral("C");
            db::Value isf = kNull;
            if (isAnalytic && (cls == QLatin1Char('1') || cls == QLatin1Char('2'))) {
                static const QStringList financial = {QStringLiteral("111"), QStringLiteral("113"), QStringLiteral("211"),
                                                      QStringLiteral("213"), QStringLiteral("218")};
                // Only analytic accounts of classes 1 and 2 get the mark, elsewhere it stays NULL.
                // "1111102000000" begins with 111 and is F; "1232101000000" begins with 123, is
                // not in the list and is P.
                isf = financial.contains(code.left(3)) ? text(QStringLiteral("F")) : text(QStringLiteral("P"));
            }
            db::Params row = {text(code), text(title), text(isAnalytic ? QStringLiteral("A") : QStringLiteral("S")),
                              text(grupo), text(dc), isf, num(accountLevel(code))};
            // Ten columns from nine levels: accountAncestor() clamps the tenth, so N10 repeats the
            // full code.
            for (int k = 1; k <= 10; ++k)
                row.push_back(text(accountAncestor(code, k)));
            add("CONPLA_TCE", "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
                row);
        }
    }

    void bankAccounts()
    {
        Prng r = rng_.fork(2);
        int conta = 0;
        int detail = 0;
        for (const auto &e : ref::entities()) {
            // Collects the resources an entity spends through its actions or receives through its
            // revenues, each once and in code order. One bank account per entity and resource
            // follows from it, whether or not the size's limits later drop the lines that would
            // use it.
            std::set<QString> fons;
            for (const auto &a : ref::actions())
                if (a.entity == e.code)
                    for (const char *f : a.resources)
                        fons.insert(u(f));
            for (const auto &rv : revenues())
                if (rv.entity == e.code)
                    fons.insert(u(rv.resource));
            for (const QString &fon : fons) {
                ++conta;
                // The free-resource account of entity 1 has a fixed bank and uses no draw for it;
                // the other accounts draw theirs.
                const bool caixa = e.code == 1 && fon == QLatin1String("0001");
                const bool linked = fon != QLatin1String("0001");
                const QString banco = caixa ? QStringLiteral("104") : (r.chance(50) ? QStringLiteral("001") : QStringLiteral("041"));
                const QString number = pad(r.below(10000000), 7) + QLatin1Char('-') + QString::number(r.below(10));
                // The chart account for the pension entity's own resource differs from that of
                // ordinary cash. The choice is kept in bankAccount_, and the events read it from
                // there.
                const QString balcoTce = e.tipo == 8 && fon == QLatin1String("0050") ? QStringLiteral("1111150000000")
                                                                                     : QStringLiteral("1111102000000");
                add("DESCON", "CONTA, CONTAC, NOME, BANCO, AGENCIA, BALCO, BALCO_TCE, EMPRESA, ORGAO_TCE, UNIDADE_TCE",
                    {num(conta), text(number),
                     text((u(resourceOf(fon).name) + QStringLiteral(" - ") + (caixa ? u("CAIXA ECONÔMICA FEDERAL") : banco == QLatin1String("001") ? u("BANCO DO BRASIL") : u("BANRISUL"))).left(80)),
                     text(banco), text(pad(r.range(100, 9999), 4) + QLatin1Char('-') + QString::number(r.below(10))),
                     text(linked ? QStringLiteral("3112") : QStringLiteral("3111")), text(balcoTce), num(e.code),
                     text(u(e.unit).left(2)), text(u(e.unit).mid(2, 2))});
                const Res rs = res(fon);
                add("DESCON_DETALHE", "CODIGO, CONTA, CONTAD, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO",
                    {num(++detail), num(conta), num(1), text(balcoTce), text(rs.vingrupo), text(rs.vincodigo), text(fon),
                     text(QStringLiteral("0000"))});
                // Three records of the same account: details_ lets fiscalManagementAnnexes() move
                // every first detail, bank_ answers bankFor(), and bankAccount_ leads from the
                // account number to the chart account that a payment or receipt posts to.
                details_.push_back({conta, e.code, fon, balcoTce});
                bank_[{e.code, fon}] = conta;
                bankAccount_[conta] = balcoTce;
            }
        }
    }

    // Looks for the exact pair, then for the entity's account with the lowest resource code, then
    // for the first account of all. A resource without an account of its own, such as one added by
    // hand to a later line, thus still gets an account. The last step reads the first entry, so
    // bankAccounts() must have run.
    int bankFor(int empresa, const QString &fon) const
    {
        auto it = bank_.find({empresa, fon});
        if (it != bank_.end())
            return it->second;
        for (const auto &[key, conta] : bank_)
            if (key.first == empresa)
                return conta;
        return bank_.begin()->second;
    }

    void procurement()
    {
        Prng r = rng_.fork(3);
        // One procurement for every 40 commitments but at least two: 24 commitments give 2, 4000
        // give 100 and 100000 give 2500.
        const int nLic = std::max(2, conf_.commitments / 40);
        // The repeated 8 is a weight: three draws in nine. A 0 stands for no kind; it is stored as
        // NULL, and commitments that refer to such a procurement are labelled as a direct
        // purchase.
        static const int especies[] = {8, 8, 8, 2, 4, 21, 22, 16, 0};
        for (int i = 1; i <= nLic; ++i) {
            const int empresa = i % 7 == 0 ? 2 : 1;
            add("CADLIC", "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA",
                {num(i), text(pad(i, 3) + QLatin1Char('/') + QString::number(year_)), num(year_),
                 text(r.chance(30) ? QStringLiteral("S") : QStringLiteral("N")),
                 text(u("AQUISIÇÃO DE BENS E CONTRATAÇÃO DE SERVIÇOS PARA A ADMINISTRAÇÃO MUNICIPAL")), num(empresa)});
            const int especie = especies[r.below(9)];
            // Every procurement has two numbers, the register's i and this 1000 + i. Commitments
            // and contracts keep the second, which is what licitacoes_ and especie_ hold.
            add("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA",
                {num(1000 + i), num(i), especie ? num(especie) : kNull, num(empresa)});
            licitacoes_.push_back(1000 + i);
            especie_[1000 + i] = especie;
        }
        add("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
            {num(1), text(u("CONVÊNIO MINISTÉRIO DA EDUCAÇÃO - CONSTRUÇÃO DE CRECHE")), text(QStringLiteral("02")), num(1)});
        add("CADCONV", "CONVENIO, NOME, LEGISLACAONUM, EMPRESA",
            {num(2), text(u("CONVÊNIO MINISTÉRIO DAS CIDADES - PAVIMENTAÇÃO")), text(QStringLiteral("03")), num(1)});
        const int nContracts = std::max(2, conf_.commitments / 60);
        for (int i = 1; i <= nContracts; ++i) {
            Contract c;
            c.codigo = pad(i, 4) + QLatin1Char('/') + QString::number(year_);
            c.codif = companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
            c.numlic = licitacoes_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(licitacoes_.size())))];
            // These contracts all belong to entity 1, while a commitment that uses one may be of
            // another entity; what it copies is the contract, the supplier and the procurement.
            c.empresa = 1;
            add("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, CODIF, DATA, VALOR, OBJETO, EMPRESA",
                {text(c.codigo), text(QString::number(i) + QLatin1Char('/') + QString::number(year_)),
                 text(QString::number(year_)), text(r.chance(85) ? QStringLiteral("C") : QStringLiteral("A")), num(c.codif),
                 day(randomDate(r, year_, 1)), money(r.range(1000000, 50000000)),
                 text(u("PRESTAÇÃO DE SERVIÇOS CONTÍNUOS")), num(c.empresa)});
            contracts_.push_back(c);
        }
    }

    // Budget lines, allotment changes, commitments, liquidations, invoices
    // and payments, with their journal events.
    void expenditure()
    {
        // The order matters: lines first, then commitments, which set each line's allotment, then
        // the changes, which add to altdo. Only then are the DESDIS rows final.
        buildFichas();
        buildCommitments();
        buildAllotmentChanges();
        for (const Ficha &f : fichas_) {
            const auto &el = elementOf(f.element);
            const Res rs = res(f.fon);
            add("DESDIS",
                "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
                "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
                {num(f.ficha), num(f.empresa), num(f.poder), text(f.orgao), text(f.unidade),
                 text(codlo(f.poder, f.orgao, f.unidade)), text(f.funcao), text(f.subfuncao), text(f.programa),
                 text(f.projativ), text(f.element.mid(0, 1)), text(f.element.mid(2, 1)), text(f.element.mid(4, 2)),
                 text(f.element.mid(7, 2)), text(f.fon), text(rs.vingrupo), text(rs.vincodigo),
                 text(QStringLiteral("0000")), money(f.dotac), money(f.altdo), text(QStringLiteral("N")), text(f.credito),
                 text(QString::fromLatin1(el.account))});
            // Posted for every line. A special credit line has an allotment of 0, so its event
            // stays without rows and the journal passes over it.
            Event &ev = newEvent(yearStart(), f.empresa, QStringLiteral("1.D.001"), u("REGISTRO DA DOTAÇÃO INICIAL"));
            ev.pair(QStringLiteral("5221101000000"), QStringLiteral("6221101000000"), f.dotac);
        }
        writeCommitments();
    }

    void buildFichas()
    {
        int ficha = 0;
        std::map<int, int> actionsSeen;
        for (const auto &a : ref::actions()) {
            // With a limit of 0 the test ends at once and the counter is not touched. Actions over
            // the limit are skipped with continue, since the next one may belong to another
            // entity, whereas elements and resources end their own loop with break.
            if (conf_.actionLimit && ++actionsSeen[a.entity] > conf_.actionLimit)
                continue;
            int elements = 0;
            for (const char *el : a.elements) {
                if (conf_.elementLimit && ++elements > conf_.elementLimit)
                    break;
                int resources = 0;
                for (const char *fon : a.resources) {
                    if (conf_.resourceLimit && ++resources > conf_.resourceLimit)
                        break;
                    // One line for each combination of action, element and resource: an action
                    // with 3 elements and 2 resources gives 6 lines, or 2 in the tiny size with
                    // its limits of 2 elements and 1 resource.
                    Ficha f;
                    f.ficha = ++ficha;
                    f.empresa = a.entity;
                    f.poder = a.poder;
                    f.orgao = u(a.orgao);
                    f.unidade = u(a.unidade);
                    f.funcao = u(a.funcao);
                    f.subfuncao = u(a.subfuncao);
                    f.programa = u(a.programa);
                    f.projativ = u(a.projativ);
                    f.element = u(el);
                    f.fon = u(fon);
                    fichas_.push_back(f);
                }
            }
        }
        // A special credit opened during the year, on a line of its own.
        if (size_ != Size::Tiny) {
            // Copies the first line's place in the budget and changes element and credit kind. Its
            // allotment is later forced to 0 by buildCommitments(), and a decree of its own
            // supplies the money in buildAllotmentChanges().
            Ficha f = fichas_.front();
            f.ficha = ++ficha;
            f.element = QStringLiteral("4.4.90.52");
            f.credito = QStringLiteral("ES");
            fichas_.push_back(f);
        }
    }

    // Chooses the wording by the element's two digits and takes the month from the commitment's
    // date, so the date has to be final when this is called. Some branches draw and others do not,
    // so a change in the branches shifts the draws of the commitments that follow.
    QString describe(Prng &r, const Ficha &f, const Commitment &c)
    {
        const QString el = f.element.mid(7, 2);
        const QString month = c.date.toString(QStringLiteral("MM/yyyy"));
        if (el == QLatin1String("11") || el == QLatin1String("01") || el == QLatin1String("03"))
            return u("FOLHA DE PAGAMENTO DOS SERVIDORES REFERENTE À COMPETÊNCIA ") + month;
        if (el == QLatin1String("13"))
            return u("OBRIGAÇÕES PATRONAIS REFERENTES À COMPETÊNCIA ") + month;
        if (el == QLatin1String("14"))
            return u("DIÁRIAS PARA VIAGEM A PORTO ALEGRE - REUNIÃO NA FAMURS");
        if (el == QLatin1String("21") || el == QLatin1String("71"))
            return u("PARCELA DO FINANCIAMENTO JUNTO AO BANRISUL - ") + month;
        if (el == QLatin1String("48"))
            return u("AUXÍLIO FINANCEIRO A FAMÍLIA EM SITUAÇÃO DE VULNERABILIDADE");
        if (el == QLatin1String("51"))
            return u("EXECUÇÃO DE OBRA: ") + u(r.chance(50) ? "PAVIMENTAÇÃO ASFÁLTICA DA RUA SÃO JOSÉ" : "CONSTRUÇÃO DE ESCOLA DE EDUCAÇÃO INFANTIL");
        if (el == QLatin1String("52"))
            return u("AQUISIÇÃO DE ") + u(r.chance(50) ? "COMPUTADORES E IMPRESSORAS" : "MOBILIÁRIO ESCOLAR");
        static const char *consumo[] = {"COMBUSTÍVEL PARA A FROTA MUNICIPAL", "GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                        "MEDICAMENTOS PARA A FARMÁCIA BÁSICA", "MATERIAL DE EXPEDIENTE",
                                        "MATERIAL DE LIMPEZA E HIGIENE", "PEÇAS PARA MANUTENÇÃO DE VEÍCULOS"};
        static const char *servicos[] = {"SERVIÇOS DE TRANSPORTE ESCOLAR", "MANUTENÇÃO DE ESTRADAS VICINAIS",
                                         "FORNECIMENTO DE ENERGIA ELÉTRICA", "SERVIÇOS DE TELEFONIA FIXA E MÓVEL",
                                         "COLETA E DESTINAÇÃO DE RESÍDUOS SÓLIDOS", "CONSULTORIA CONTÁBIL E JURÍDICA"};
        if (el == QLatin1String("30")) {
            const QString s = u("AQUISIÇÃO DE ") + u(consumo[r.below(6)]);
            // Descriptions typed with a line break inside, as users do.
            return r.chance(3) ? s + QStringLiteral("\r\nCONFORME SOLICITAÇÃO\tANEXA") : s;
        }
        if (el == QLatin1String("36"))
            return u("SERVIÇOS PRESTADOS POR PESSOA FÍSICA - ") + u(r.chance(50) ? "MÉDICO PLANTONISTA" : "OFICINEIRO DE CULTURA");
        // About two in a hundred descriptions contain quotation marks and a currency amount, so
        // whatever reads or exports the text meets characters that need care.
        return u("CONTRATAÇÃO DE ") + u(servicos[r.below(6)]) + (r.chance(2) ? QStringLiteral(" - R$ 1.500,00 \"MENSAL\"") : QString());
    }

    void buildCommitments()
    {
        Prng r = rng_.fork(4);
        // Lines that may receive commitments, and a weight per line.
        std::vector<std::size_t> usable;
        for (std::size_t i = 0; i < fichas_.size(); ++i)
            if (fichas_[i].element != QLatin1String("9.9.99.99"))
                usable.push_back(i);
        std::vector<Commitment> list;
        list.reserve(static_cast<std::size_t>(conf_.commitments));
        for (int i = 0; i < conf_.commitments; ++i) {
            Commitment c;
            c.ficha = usable[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(usable.size())))];
            const Ficha &f = fichas_[c.ficha];
            const auto &el = elementOf(f.element);
            c.empresa = f.empresa;
            const QString elem = f.element.mid(7, 2);
            // Elements 11, 13, 01 and 03 count as payroll. Their commitments are dated the 25th,
            // use type E, go to supplier 6 and skip the draws for contracts and procurements.
            const bool payroll = elem == QLatin1String("11") || elem == QLatin1String("13") || elem == QLatin1String("01") ||
                                 elem == QLatin1String("03");
            const int month = static_cast<int>(r.range(1, 12));
            c.date = payroll ? QDate(year_, month, std::min(25, QDate(year_, month, 1).daysInMonth()))
                             : randomDate(r, year_, month);
            // The drawn price is divided to suit the size and never falls below 100 cents, so the
            // percentages taken from it later still leave something.
            c.amount = std::max<Cents>(100, r.skewedCents(el.lo, el.hi) / conf_.amountDivisor);
            const auto &unf = el.unfoldings[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(el.unfoldings.size())))];
            c.desdobro = u(unf.code);
            if (f.element == QLatin1String("3.3.90.30") && c.desdobro == QLatin1String("07") && r.chance(50))
                c.subdesdobro = QStringLiteral("01.00.00");
            // Type E for payroll, G for about 15 in 100 of the others, O for the rest.
            // planExecution() reads it: G is liquidated in several parts, E without delay.
            c.tipo = payroll ? QLatin1Char('E') : (r.chance(15) ? QLatin1Char('G') : QLatin1Char('O'));
            if (payroll) {
                c.codif = 6; // payroll
                c.licit = u("NÃO SE APLICA");
                c.balcoCredito = QStringLiteral("2111101000000");
            } else {
                const bool contracted = (elem == QLatin1String("39") || elem == QLatin1String("51") || elem == QLatin1String("30")) &&
                                        r.chance(30);
                // About 30 in 100 commitments of elements 39, 51 and 30 run under a contract and
                // inherit its supplier and procurement, so the three references do not contradict
                // each other.
                if (contracted) {
                    const Contract &k = contracts_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(contracts_.size())))];
                    c.contrato = k.codigo;
                    c.codif = k.codif;
                    c.numlic = k.numlic;
                } else {
                    // Elements 36, 14 and 48 are paid to natural persons, the remaining ones to
                    // companies.
                    c.codif = elem == QLatin1String("36") || elem == QLatin1String("14") || elem == QLatin1String("48")
                                  ? persons_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(persons_.size())))]
                                  : companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
                    // Above 1760000 cents, that is 17,600.00, about 70 in 100 get a procurement.
                    // Those without one are labelled below by the same limit: up to it a direct
                    // purchase for small value, above it a case without competition.
                    if (c.amount > 1760000 && r.chance(70))
                        c.numlic = licitacoes_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(licitacoes_.size())))];
                }
                if (c.numlic)
                    c.licit = especie_[c.numlic] ? u("PREGÃO ELETRÔNICO") : u("DISPENSA (ART. 24)");
                else
                    c.licit = c.amount <= 1760000 ? u("DISPENSA (ART. 24)") : u("INEXIGIBILIDADE");
                // About half name their credit account outright, the others leave it NULL.
                // writeCommitments() falls back to this same account for the entries, so the
                // journal shows no difference between them.
                if (r.chance(50))
                    c.balcoCredito = QStringLiteral("2131101000000");
            }
            // Commitments on this resource are tied to one of the two agreements written by
            // procurement(): number 1 for works of organ 05, number 2 otherwise.
            if (f.fon == QLatin1String("1011"))
                c.convenio = f.element.startsWith(QLatin1String("4.4.90.51")) && f.orgao == QLatin1String("05") ? 1 : 2;
            if (f.fon == QLatin1String("0001") && r.chance(1))
                c.fonro = QStringLiteral("2001");
            // Remaining payables carried over from the year before.
            if (r.chance(2)) {
                c.restoYear = year_ - 1;
                c.date = randomDate(r, year_ - 1, static_cast<int>(r.range(6, 12)));
            }
            // Comes after the date has been settled, including the move to the year before,
            // because the text may quote the month. About one in a hundred is left without a
            // description and stored as NULL.
            c.produ = r.chance(1) ? QString() : describe(r, f, c);
            list.push_back(std::move(c));
        }
        // Numbers are handed out in date order, so the list is sorted first. Commitments carried
        // over are dated in the year before and therefore come first; the stable sort keeps the
        // drawing order within a day and so keeps the numbering repeatable.
        std::stable_sort(list.begin(), list.end(), [](const Commitment &a, const Commitment &b) { return a.date < b.date; });
        std::map<int, int> nempg;
        std::map<int, int> restoNempg;
        std::map<int, int> numliq;
        std::map<int, int> ordpg;
        int pkemp = 0;
        for (Commitment &c : list) {
            c.pkemp = ++pkemp;
            // Carried-over commitments count from 5001 in a series of their own, per entity; those
            // of the year count from 1.
            c.nempg = c.restoYear ? 5000 + ++restoNempg[c.empresa] : ++nempg[c.empresa];
            fichas_[c.ficha].committed += c.amount;
            planExecution(r, c, numliq, ordpg);
            if (!c.restoYear && r.chance(2)) {
                // About two in a hundred are reinforced by a tenth of their amount. The number is
                // left at 0 here, because pkemp must first run through all the commitments.
                c.reinforcement = std::max<Cents>(100, c.amount / 10);
                c.reinforcementPkemp = 0; // numbered below
            }
        }
        // Later movements get the numbers after the commitments themselves.
        for (Commitment &c : list) {
            // A second pass, so that the commitments hold an unbroken run of numbers from 1 and
            // the later movements follow: with 24 commitments the first annulment or reinforcement
            // becomes 25.
            if (c.annulment)
                c.annulmentPkemp = ++pkemp;
            if (c.reinforcement)
                c.reinforcementPkemp = ++pkemp;
        }
        commitments_ = std::move(list);
        // Appropriations cover what was committed, with a margin.
        Prng d = rng_.fork(5);
        for (Ficha &f : fichas_) {
            // A line without commitments draws a base of its own, so that its allotment is not
            // zero.
            const Cents base = f.committed ? f.committed : d.range(100000, 5000000);
            // Adds 5 to 40 percent and rounds up past the next 100.00. A base of 1234567 with 10
            // percent gives 1358023, cut to 1350000, plus 10000 makes 1360000. The result lies
            // above the committed amount, so the line is not overspent by these commitments.
            f.dotac = (base + base * d.range(5, 40) / 100) / 10000 * 10000 + 10000;
            if (f.credito == QLatin1String("ES"))
                f.dotac = 0;
        }
    }

    // Liquidations, annulments and payments of one commitment.
    void planExecution(Prng &r, Commitment &c, std::map<int, int> &numliq, std::map<int, int> &ordpg)
    {
        // Nothing is liquidated, annulled or paid after this date. What would fall later stays
        // open at the year's end, and that is where the year's unpaid commitments come from.
        const QDate last = yearEnd();
        // A carried-over commitment starts somewhere in the first 120 days of this year, not on
        // its own date, which lies in the year before.
        const QDate from = c.restoYear ? yearStart().addDays(r.below(120)) : c.date;
        Cents open = c.amount;
        if (!c.restoYear && r.chance(6)) {
            // Stored negative, 5 to 40 percent of the amount and at least one cent. Subtracting it
            // from open at once keeps the liquidations below within what is left of the
            // commitment.
            c.annulment = -std::max<Cents>(1, c.amount * r.range(5, 40) / 100);
            c.annulmentDate = std::min(last, c.date.addDays(r.range(1, 60)));
            open += c.annulment;
        }
        // The demo's payroll of the year is liquidated whole, as a real one is.
        const bool folhaDemo = size_ == Size::Demo && c.tipo == QLatin1Char('E') && !c.restoYear;
        // The draw comes first and the demo's exception second, so the stream advances equally in
        // both cases. About 92 in 100 commitments of the year go on to liquidation, and 70 in 100
        // of those carried over.
        if (!r.chance(c.restoYear ? 70 : 92) && !folhaDemo)
            return;
        // Only type G is split, into 2 to 4 parts. The parts share one advancing date, so each is
        // liquidated on or after the one before.
        const int parts = c.tipo == QLatin1Char('G') ? static_cast<int>(r.range(2, 4)) : 1;
        QDate when = from;
        for (int p = 0; p < parts && open > 0; ++p) {
            when = when.addDays(c.tipo == QLatin1Char('E') ? 0 : r.range(0, p == 0 ? 30 : 45));
            if (when > last)
                break;
            Liquidation l;
            l.numsub = p + 1;
            l.numliq = ++numliq[c.empresa];
            l.date = when;
            const bool lastPart = p == parts - 1;
            // An earlier part takes an equal share of what is still open: 900 in three parts gives
            // 300 of 900, then 300 of 600. The last part takes the whole rest in 85 of 100 cases
            // and otherwise 50 to 99 percent, leaving a commitment partly unliquidated.
            l.amount = lastPart ? (r.chance(85) ? open : std::max<Cents>(1, open * r.range(50, 99) / 100))
                                : std::max<Cents>(1, open / (parts - p));
            if (folhaDemo)
                l.amount = open;
            open -= l.amount;
            // About two in a hundred instalments lose 10 to 50 percent again. The full amount
            // remains in the row, and the payment below covers only the difference.
            if (r.chance(2))
                l.annulled = std::max<Cents>(1, l.amount * r.range(10, 50) / 100);
            l.produ = c.produ.isEmpty() ? QString() : u("LIQUIDAÇÃO: ") + c.produ.left(300);
            const QString elem = fichas_[c.ficha].element.mid(7, 2);
            l.invoice = (elem == QLatin1String("30") || elem == QLatin1String("39") || elem == QLatin1String("51") ||
                         elem == QLatin1String("52")) && r.chance(90);
            const Cents payable = l.amount - l.annulled;
            const QDate payDay = l.date.addDays(c.tipo == QLatin1Char('E') ? r.range(0, 5) : r.range(0, 25));
            // A payment needs something left to pay and a date within the year. About one in ten
            // eligible instalments stays unpaid on purpose.
            if (payable > 0 && payDay <= last && r.chance(90)) {
                Payment pay;
                pay.ordpgseq = ++ordpg[c.empresa];
                pay.date = payDay;
                const QString fon = fichas_[c.ficha].fon;
                // About one payment in ten draws on two accounts, the line's own and the
                // free-resource one. The second share is the difference, so an odd cent is not
                // lost: 101 splits into 50 and 51.
                if (r.chance(10) && payable > 1) {
                    const Cents first = payable / 2;
                    pay.shares.push_back({bankFor(c.empresa, fon), first});
                    pay.shares.push_back({bankFor(c.empresa, QStringLiteral("0001")), payable - first});
                } else {
                    pay.shares.push_back({bankFor(c.empresa, fon), payable});
                }
                l.payments.push_back(pay);
                // Now and then a payment is returned by the bank and annulled.
                if (r.chance(1) && payDay.addDays(3) <= last) {
                    Payment back;
                    // The return repeats the order number of the payment it undoes and takes back
                    // its first share only, three days later. The negative amount makes the
                    // journal entries reverse themselves.
                    back.ordpgseq = pay.ordpgseq;
                    back.date = payDay.addDays(3);
                    back.shares.push_back({pay.shares.front().first, -pay.shares.front().second});
                    l.payments.push_back(back);
                }
            }
            c.liquidations.push_back(std::move(l));
        }
    }

    void buildAllotmentChanges()
    {
        Prng r = rng_.fork(6);
        int codigo = 0;
        // AN stands twice, so it is drawn in two of five decrees. The origin decides the kind of
        // change below.
        static const char *origins[] = {"SP", "EX", "AN", "AN", "OC"};
        for (int d = 1; d <= conf_.decrees; ++d) {
            const QDate when = randomDate(r, year_, static_cast<int>(r.range(2, 11)));
            const QString origem = u(origins[r.below(5)]);
            const int decreto = d;
            // The second decree lacks its law's date, a finding of the decree
            // file; the demo's decrees are complete.
            db::Value dtlei = kNull;
            if (d != 2)
                dtlei = day(when.addDays(-r.range(1, 20)));
            else if (size_ == Size::Demo)
                dtlei = day(when.addDays(-7));
            add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
                {num(decreto), text(QString::number(3400 + d) + QLatin1Char('/') + QString::number(year_)), dtlei,
                 day(when), text(origem)});
            const std::size_t to = static_cast<std::size_t>(r.below(static_cast<std::int64_t>(fichas_.size())));
            std::size_t from = static_cast<std::size_t>(r.below(static_cast<std::int64_t>(fichas_.size())));
            if (fichas_[from].empresa != fichas_[to].empresa || from == to)
                from = to == 0 ? 1 % fichas_.size() : 0;
            // Cut to whole units of currency: 1234567 cents become 1234500.
            const Cents value = r.range(500000, 20000000) / 100 * 100;
            // SP gives kind 2, EX kind 3, OC kind 4 and AN kind 1. Only kind 1 takes the money
            // from another line, so the reduction below depends on this number.
            const int ie = origem == QLatin1String("SP") ? 2 : origem == QLatin1String("EX") ? 3 : origem == QLatin1String("OC") ? 4 : 1;
            // Does the three things a change consists of: the DESALD row, the running altdo of the
            // line and the journal event. Using it for both sides of a transfer keeps the three in
            // step; a negative value reverses the entry's accounts.
            auto change = [&](std::size_t idx, int kind, Cents v, const db::Value &tipoAnula) {
                add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
                    {num(++codigo), num(decreto), num(fichas_[idx].ficha), day(when), num(kind), tipoAnula, money(v)});
                fichas_[idx].altdo += v;
                Event &ev = newEvent(when, fichas_[idx].empresa, QStringLiteral("1.D.010"),
                                     u("ALTERAÇÃO ORÇAMENTÁRIA - DECRETO ") + QString::number(decreto));
                ev.pair(QStringLiteral("5221301000000"), QStringLiteral("6221101000000"), v);
            };
            change(to, ie, value, kNull);
            // An annulment of an unknown kind (4) leaves the reduction without
            // the origin of its resource, a finding of the decree file; the
            // demo's reductions are annulments of allotments (1).
            if (ie == 1 && from != to)
                change(from, 1, -value, text(size_ == Size::Demo ? QStringLiteral("1") : QStringLiteral("4")));
            // Every third decree also moves a quarter of its value between the two lines, once
            // with plus and once with minus, so the municipality's total stays the same.
            if (d % 3 == 0 && from != to) { // a transfer between lines
                const Cents t = value / 4;
                change(to, 9, t, kNull);
                change(from, 9, -t, kNull);
            }
        }
        // The special credit line gets its money from a decree of its own.
        for (std::size_t i = 0; i < fichas_.size(); ++i) {
            if (fichas_[i].credito != QLatin1String("ES"))
                continue;
            const QDate when(year_, 3, 15);
            // Uses the number after the last ordinary decree, so it does not collide with the loop
            // above.
            const int decreto = conf_.decrees + 1;
            add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
                {num(decreto), text(QStringLiteral("3500/") + QString::number(year_)), day(when.addDays(-5)), day(when),
                 text(QStringLiteral("SP"))});
            // The line opens with no allotment, so this credit has to cover everything committed
            // on it; the extra 1000000 cents leave 10,000.00 unspent.
            const Cents v = fichas_[i].committed + 1000000;
            add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
                {num(++codigo), num(decreto), num(fichas_[i].ficha), day(when), num(2), kNull, money(v)});
            fichas_[i].altdo += v;
        }
    }

    void writeCommitments()
    {
        int nota = 0;
        int rateio = 0;
        // A fork separate from the planning, so the drawn invoice numbers and optional columns do
        // not influence amounts or dates.
        Prng r = rng_.fork(7);
        for (const Commitment &c : commitments_) {
            const Ficha &f = fichas_[c.ficha];
            const auto &el = elementOf(f.element);
            const Res line = res(f.fon);
            const QString catec = f.element + QLatin1Char('.') + c.desdobro;
            const QString ano = QString::number(c.restoYear ? c.restoYear : year_);
            // Writes one DESPES row for the commitment, its annulment or its reinforcement. All
            // three share number, line, supplier and classification and differ in key, date,
            // amount, reinforcement flag and text. For a carried-over commitment the columns
            // ending in _ANT repeat the classification of the earlier year; otherwise they are
            // NULL. Each call takes one draw.
            auto despes = [&](int pkemp, const QDate &date, Cents amount, const QString &reforco, const QString &produ) {
                add("DESPES",
                    "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                    "CATEC_ANT, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FRC, FONRO, PRODU, NUMLIC, LICIT, "
                    "CONVENIO, CONTRATO, CPECULIAR, BALCO_CREDITO",
                    {num(pkemp), num(c.nempg), num(c.empresa), num(f.ficha), num(c.codif), day(date), money(amount),
                     text(QString(c.tipo)), text(reforco), c.restoYear ? text(ano) : blankRestoYear(c),
                     c.restoYear ? text(codlo(f.poder, f.orgao, f.unidade)) : kNull,
                     c.restoYear ? text(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa +
                                        QLatin1Char('.') + f.projativ)
                                 : kNull,
                     c.restoYear ? text(catec) : kNull, text(catec), text(c.desdobro), textOrNull(c.subdesdobro),
                     text(line.vingrupo), text(line.vincodigo), text(f.fon), textOrNull(c.fonro), textOrNull(produ),
                     c.numlic ? num(c.numlic) : kNull, text(c.licit), c.convenio ? num(c.convenio) : kNull,
                     textOrNull(c.contrato), r.chance(95) ? text(QStringLiteral("000")) : kNull, textOrNull(c.balcoCredito)});
            };
            despes(c.pkemp, c.date, c.amount, QStringLiteral("N"), c.produ);
            const Res rs = res(f.fon, c.fonro.isEmpty() ? QStringLiteral("0000") : c.fonro);
            // Only a credit account of class 2 is accepted for the payable; with none set, the
            // usual supplier account is used. Liquidation and payment both use this value, so the
            // payment clears what the liquidation raised.
            const QString payable = c.balcoCredito.startsWith(QLatin1Char('2')) ? c.balcoCredito : QStringLiteral("2131101000000");
            // A commitment carried over posts no commitment event here, while its liquidations and
            // payments below do post.
            if (!c.restoYear) {
                Event &ev = newEvent(c.date, c.empresa, QStringLiteral("2.R.001"), u("EMPENHO Nº ") + QString::number(c.nempg) +
                                                                                   QStringLiteral(" - ") + c.produ.left(120));
                ev.anoDoc = ano;
                ev.ndoc = QString::number(c.nempg);
                ev.pkemp = c.pkemp;
                ev.pair(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.amount, rs);
            }
            if (c.annulment) {
                // The amount is already negative, so the row shows a negative value, and the entry
                // below, written with the same accounts as the commitment, comes out reversed.
                despes(c.annulmentPkemp, c.annulmentDate, c.annulment, QStringLiteral("N"), u("ANULAÇÃO PARCIAL DO EMPENHO"));
                Event &ev = newEvent(c.annulmentDate, c.empresa, QStringLiteral("2.R.002"),
                                     u("ANULAÇÃO DO EMPENHO Nº ") + QString::number(c.nempg));
                ev.anoDoc = ano;
                ev.ndoc = QString::number(c.nempg);
                ev.pkemp = c.annulmentPkemp;
                ev.pair(QStringLiteral("6221101000000"), QStringLiteral("6221301000000"), c.annulment, rs);
            }
            // Ten days after the commitment but not beyond 31 December. The reinforcement is a
            // DESPES row alone and adds no event.
            if (c.reinforcement)
                despes(c.reinforcementPkemp, c.date.addDays(10) > yearEnd() ? yearEnd() : c.date.addDays(10), c.reinforcement,
                       QStringLiteral("S"), u("REFORÇO DO EMPENHO"));
            for (const Liquidation &l : c.liquidations) {
                // The row keeps the gross amount and the annulled part side by side, and the
                // annulment date is filled only when there is one. The entries below use the net.
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, DATA_ANULACAO, VENCIMENTO, PRODU",
                    {num(c.pkemp), num(l.numsub), num(l.numliq), day(l.date), money(l.amount), money(l.annulled),
                     l.annulled ? day(std::min(yearEnd(), l.date.addDays(2))) : kNull, day(l.date.addDays(10)),
                     textOrNull(l.produ)});
                if (l.invoice)
                    add("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                        {num(++nota), num(c.pkemp), num(l.numsub), text(QString::number(r.range(1, 99999))),
                         text(r.chance(70) ? QStringLiteral("1") : QStringLiteral("A")), day(l.date.addDays(-r.range(0, 3))),
                         money(l.amount)});
                const Cents net = l.amount - l.annulled;
                Event &ev = newEvent(l.date, c.empresa, QStringLiteral("3.R.004"), u("LIQUIDAÇÃO DO EMPENHO Nº ") +
                                                                                   QString::number(c.nempg) + QStringLiteral(" - ") +
                                                                                   l.produ.left(100));
                ev.anoDoc = ano;
                ev.ndoc = QString::number(l.numliq);
                ev.pkemp = c.pkemp;
                // Two entries per liquidation: the budget control moves from committed to
                // liquidated, and the expense of the element is raised against the payable
                // account.
                ev.pair(QStringLiteral("6221301000000"), QStringLiteral("6221303000000"), net, rs);
                ev.pair(QString::fromLatin1(el.account), payable, net, rs);
                for (const Payment &p : l.payments) {
                    // The shares become one row each, but the payment is a single event, so their
                    // sum is collected first. For a returned payment it is negative and all three
                    // entries reverse.
                    Cents total = 0;
                    for (const auto &[conta, v] : p.shares) {
                        add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                            {num(++rateio), num(c.pkemp), num(c.nempg), num(l.numsub), num(p.ordpgseq), day(p.date), money(v),
                             num(conta), num(c.empresa)});
                        total += v;
                    }
                    Event &pe = newEvent(p.date, c.empresa, QStringLiteral("3.R.040"), u("PAGAMENTO DO EMPENHO Nº ") +
                                                                                        QString::number(c.nempg));
                    pe.anoDoc = ano;
                    pe.ndoc = QString::number(p.ordpgseq);
                    pe.pkemp = c.pkemp;
                    pe.pair(QStringLiteral("6221303000000"), QStringLiteral("6221304000000"), total, rs);
                    // The payable is cleared against the chart account of the first share's bank
                    // account, for the whole payment.
                    pe.pair(payable, bankAccount_.at(p.shares.front().first), total, rs);
                    pe.pair(QStringLiteral("8211101000000"), QStringLiteral("7211101000000"), total, rs);
                }
            }
        }
    }

    // Rows keyed in by an older version of the suite carry a blank
    // remaining-payable year instead of none.
    db::Value blankRestoYear(const Commitment &c) const
    {
        // Every commitment number divisible by 29, so 29, 58 and so on, gets a blank instead of
        // NULL, except in the tiny size. Reports that tell payables apart by this column must
        // treat both as "none".
        return size_ != Size::Tiny && c.nempg % 29 == 0 ? text(QString()) : kNull;
    }

    // Remaining payables of the year before kept on extra-budgetary lines:
    // processed ones (3211) and unprocessed ones (3212), with the earlier
    // year's classification, liquidated and paid during this year, and one
    // more extra line of another kind whose commitments the PAD files leave
    // out. Written last so that the data drawn before stays as it was.
    void remainingPayablesOnExtraLines()
    {
        // The tiny size goes without these lines. The other two tests guard the draws below, which
        // need a budget line to copy and a company to pay.
        if (size_ == Size::Tiny || fichas_.empty() || companies_.empty())
            return;
        Prng r = rng_.fork(11);
        int pkemp = 0;
        std::map<int, int> numliq, ordpg;
        for (const Commitment &c : commitments_) {
            // Continues the numbers already used instead of a fixed range: pkemp over all
            // commitments and their later movements, liquidation and payment numbers per entity.
            pkemp = std::max({pkemp, c.pkemp, c.annulmentPkemp, c.reinforcementPkemp});
            for (const Liquidation &l : c.liquidations) {
                numliq[c.empresa] = std::max(numliq[c.empresa], l.numliq);
                for (const Payment &p : l.payments)
                    ordpg[c.empresa] = std::max(ordpg[c.empresa], p.ordpgseq);
            }
        }
        struct Line {
            int ficha;
            const char *balco;
        };
        // The three lines differ only in the account they carry. That account is what makes a
        // commitment on them processed, unprocessed or of another kind.
        static const Line lines[] = {{90001, "3211100000000"}, {90002, "3212100000000"}, {90003, "3221100000000"}};
        const int perLine = size_ == Size::Large ? 300 : 30;
        const int empresa = 1;
        std::vector<std::size_t> budget; // the entity's budget lines, for the earlier classification
        // Candidates are entity 1's lines whose element begins with 3. Their classification is
        // copied into the earlier-year columns, because the extra line itself has none.
        for (std::size_t i = 0; i < fichas_.size(); ++i)
            if (fichas_[i].empresa == empresa && fichas_[i].element.startsWith(QLatin1Char('3')))
                budget.push_back(i);
        if (budget.empty())
            return;
        int nempg = 8000;
        int nota = 9000000;
        int rateio = 9000000;
        const Ficha &home = fichas_[budget.front()];
        for (const Line &line : lines) {
            // An extra-budgetary line has organ and unit but neither function nor programme, and a
            // zero allotment. The organ and unit come from the first candidate line.
            add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, "
                          "ALTDO, EXTRA, BALCO",
                {num(line.ficha), num(empresa), num(home.poder), text(home.orgao), text(home.unidade),
                 text(codlo(home.poder, home.orgao, home.unidade)), text(QStringLiteral("0001")), text(QStringLiteral("001")),
                 text(QStringLiteral("001")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                 text(QString::fromLatin1(line.balco))});
            for (int k = 0; k < perLine; ++k) {
                const Ficha &f = fichas_[budget[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(budget.size())))]];
                const auto &el = elementOf(f.element);
                const QString desdobro = u(el.unfoldings.front().code);
                const QDate date = randomDate(r, year_ - 1, static_cast<int>(r.range(3, 12)));
                const Cents amount = std::max<Cents>(100, r.skewedCents(el.lo, el.hi) / conf_.amountDivisor);
                const int codif = companies_[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(companies_.size())))];
                const int pk = ++pkemp;
                const int numero = ++nempg;
                add("DESPES",
                    "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                    "CATEC_ANT, CATEC, DESDOBRO, VINGRUPO, VINCODIGO, FRC, PRODU, LICIT, CPECULIAR, BALCO_CREDITO",
                    {num(pk), num(numero), num(empresa), num(line.ficha), num(codif), day(date), money(amount),
                     text(QStringLiteral("O")), text(QStringLiteral("N")), text(QString::number(year_ - 1)),
                     text(codlo(f.poder, f.orgao, f.unidade)),
                     text(f.funcao + QLatin1Char('.') + f.subfuncao + QLatin1Char('.') + f.programa + QLatin1Char('.') +
                          f.projativ),
                     text(f.element + QLatin1Char('.') + desdobro), text(f.element + QLatin1Char('.') + desdobro),
                     text(desdobro), text(res(f.fon).vingrupo), text(res(f.fon).vincodigo), text(f.fon),
                     text(u("RESTOS A PAGAR DE ") + QString::number(year_ - 1) + QStringLiteral(" - ") +
                          u(el.name).left(80)),
                     text(u("DISPENSA (ART. 24)")), text(QStringLiteral("000")),
                     text(QStringLiteral("2132101000000"))});
                // About 80 in 100 are liquidated, and about 85 in 100 of those paid. The skipped
                // ones remain as payables still open at the year's end, one kind at each stage.
                if (!r.chance(80))
                    continue;
                // Within the first 150 days, and the payment at most 20 days later, so both stay
                // inside the year without a check.
                const QDate liq = yearStart().addDays(r.below(150));
                const int numsub = 1;
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(numsub), num(++numliq[empresa]), day(liq), money(amount), money(0),
                     day(liq.addDays(10)), text(u("LIQUIDAÇÃO DE RESTOS A PAGAR - NF EM ANEXO"))});
                if (r.chance(60))
                    add("NOTA", "CODIGO, PKEMP, NUMSUB, NOTA, SERIE, DATA, VALOR",
                        {num(++nota), num(pk), num(numsub), text(QString::number(r.range(1, 99999))),
                         text(QStringLiteral("1")), day(liq), money(amount)});
                if (!r.chance(85))
                    continue;
                // Taken once per payment: when the amount is split over two accounts, both rows
                // carry the same order number.
                const int seq = ++ordpg[empresa];
                const QDate pay = liq.addDays(r.range(0, 20));
                // Some payments draw on two accounts.
                const Cents first = r.chance(20) && amount > 1 ? amount / 2 : amount;
                add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                    {num(++rateio), num(pk), num(numero), num(numsub), num(seq), day(pay), money(first),
                     num(bankFor(empresa, f.fon)), num(empresa)});
                if (first != amount)
                    add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                        {num(++rateio), num(pk), num(numero), num(numsub), num(seq), day(pay), money(amount - first),
                         num(bankFor(empresa, QStringLiteral("0001"))), num(empresa)});
            }
        }
    }

    // What the health, education and councillors' annexes look for, in the
    // years of the 2018 chart: pensions of the health function on the health
    // source, teachers' pay (peculiar code 501), last year's FUNDEB surplus
    // (502) and an element the education index leaves out, the councillors'
    // subsidy and 13th subsidy on the chamber, and the chamber's unprocessed
    // remaining payables of that subsidy. Lines and commitments of their
    // own, numbered apart, drawn from a generator of their own and written
    // last, so the data drawn before stays as it was; the journal does not
    // show them.
    void constitutionalIndices()
    {
        // These rows exist for 2018 to 2021 only. For other years the step ends before it has
        // written or drawn anything.
        if (!chart2018() || companies_.empty())
            return;
        // Seeded directly from the year and not forked from rng_, so the amounts here do not
        // depend on the builder's other streams.
        Prng r(0x5A0DEull * static_cast<std::uint64_t>(year_));
        // The tables below fill this struct by position. lo and hi are cents before the division
        // by the size's divisor; equal bounds, as for the councillors' subsidy, give the same
        // amount every month.
        struct Line {
            int ficha, empresa, poder;
            const char *orgao, *unidade, *funcao, *subfuncao, *programa, *projativ, *element, *fon;
            const char *desdobro, *subdesdobro, *peculiar;
            Cents lo, hi; // a month's amount
            bool remaining; // an unprocessed remaining payable of the chamber
        };
        static const Line lines[] = {
            {90201, 1, 2, "06", "01", "10", "301", "0030", "2022", "3.1.90.03", "0040", "00", nullptr, "000", 800000,
             1500000, false},
            {90202, 1, 2, "05", "02", "12", "361", "0020", "2015", "3.1.90.11", "0031", "00", nullptr, "501", 8000000,
             12000000, false},
            {90203, 1, 2, "05", "02", "12", "361", "0020", "2016", "3.3.90.39", "0031", "05", nullptr, "502", 300000,
             900000, false},
            {90204, 1, 2, "05", "01", "12", "361", "0020", "2017", "3.3.90.30", "0020", "23", nullptr, "000", 100000,
             400000, false},
            {90205, 2, 1, "01", "01", "01", "031", "0001", "2101", "3.1.90.11", "0001", "74", "01.00.00", "000",
             6000000, 6000000, false},
            {90206, 2, 1, "01", "01", "01", "031", "0001", "2102", "3.1.90.11", "0001", "75", "01.00.00", "000",
             6000000, 6000000, false},
            {90207, 2, 1, "01", "01", "01", "031", "0001", "2101", "3.1.90.11", "0001", "74", "01.00.00", "000",
             6000000, 6000000, true},
        };
        // The demo municipality spends on health and education what a real
        // one does, above the constitutional minimums of its revenue base.
        static const Line demoLines[] = {
            {90208, 1, 2, "06", "01", "10", "302", "0030", "2021", "3.3.90.39", "0040", "05", nullptr, "000", 50000000,
             70000000, false},
            {90209, 1, 2, "06", "01", "10", "301", "0030", "2020", "3.3.90.30", "0040", "09", nullptr, "000", 30000000,
             50000000, false},
            {90210, 1, 2, "05", "01", "12", "361", "0020", "2010", "3.3.90.39", "0020", "72", nullptr, "000", 11000000,
             15000000, false},
            // FUNDEB spends what it returns, most of it on the teachers' pay.
            {90211, 1, 2, "05", "02", "12", "361", "0020", "2015", "3.1.90.11", "0031", "00", nullptr, "501", 45000000,
             55000000, false},
            {90212, 1, 2, "05", "02", "12", "361", "0020", "2016", "3.3.90.39", "0031", "72", nullptr, "000", 5000000,
             7000000, false},
        };
        std::vector<Line> todas(std::begin(lines), std::end(lines));
        if (size_ == Size::Demo)
            todas.insert(todas.end(), std::begin(demoLines), std::end(demoLines));
        add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
            {text(QStringLiteral("3.1.90.11.74")), text(QStringLiteral("01.00.00")), text(u("SUBSÍDIO DOS VEREADORES")),
             text(QStringLiteral("3.1.90.11.74.01.00.00"))});
        add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
            {text(QStringLiteral("3.1.90.11.75")), text(QStringLiteral("01.00.00")),
             text(u("13º SUBSÍDIO DOS VEREADORES")), text(QStringLiteral("3.1.90.11.75.01.00.00"))});
        // Keys, commitment numbers and liquidation numbers start in high ranges of their own, so
        // these rows can be told from the ones drawn earlier and do not collide with them.
        int pkemp = 8000000;
        int nempg = 900000;
        int numliq = 900000;
        for (const Line &l : todas) {
            const QString element = u(l.element);
            const QString fon = u(l.fon);
            const Res rs = res(fon);
            const QString codlo_ = codlo(l.poder, u(l.orgao), u(l.unidade));
            // The payable of the year before is an extra-budgetary line without classification, so
            // its commitments carry the classification in their _ANT columns. The other lines get
            // a full budget classification and an allotment of thirteen times the highest monthly
            // amount, enough for twelve months.
            if (l.remaining)
                add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, "
                              "ALTDO, EXTRA, BALCO, RPROC",
                    {num(l.ficha), num(l.empresa), num(l.poder), text(u(l.orgao)), text(u(l.unidade)), text(codlo_),
                     text(fon), text(rs.vingrupo), text(rs.vincodigo), text(QStringLiteral("0000")), money(0), money(0),
                     text(QStringLiteral("S")), text(QStringLiteral("3211100000000")), text(QStringLiteral("N"))});
            else
                add("DESDIS",
                    "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                    "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                    "BALCO",
                    {num(l.ficha), num(l.empresa), num(l.poder), text(u(l.orgao)), text(u(l.unidade)), text(codlo_),
                     text(u(l.funcao)), text(u(l.subfuncao)), text(u(l.programa)), text(u(l.projativ)),
                     text(element.mid(0, 1)), text(element.mid(2, 1)), text(element.mid(4, 2)), text(element.mid(7, 2)),
                     text(fon), text(rs.vingrupo), text(rs.vincodigo), text(QStringLiteral("0000")),
                     money(l.hi * 13), money(0), text(QStringLiteral("N")), text(QStringLiteral("OR")),
                     text(QString::fromLatin1(elementOf(element).account))});
            const QString catec = element + QLatin1Char('.') + u(l.desdobro);
            const QString cfpro = u(l.funcao) + QLatin1Char('.') + u(l.subfuncao) + QLatin1Char('.') + u(l.programa) +
                                  QLatin1Char('.') + u(l.projativ);
            // The 13th subsidy once, in December; the payable's months of the
            // year before; every other line each month.
            std::vector<int> meses;
            // Keyed to the line's number: 90206 holds the 13th subsidy. Renumbering the table
            // above would turn it into a monthly line.
            if (l.ficha == 90206)
                meses = {12};
            else if (l.remaining)
                meses = {11, 12};
            else
                for (int m = 1; m <= 12; ++m)
                    meses.push_back(m);
            for (int m : meses) {
                // Divides first and then cuts to whole units of currency: 6000000 cents become
                // 3000000 in the demo and 120000 in the large size.
                const Cents amount = std::max<Cents>(100, r.range(l.lo, l.hi) / conf_.amountDivisor / 100 * 100);
                const int ano = l.remaining ? year_ - 1 : year_;
                const QDate date(ano, m, 20);
                const int pk = ++pkemp;
                add("DESPES",
                    "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CFPRO_ANT, "
                    "CATEC_ANT, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FRC, PRODU, LICIT, CPECULIAR",
                    {num(pk), num(++nempg), num(l.empresa), num(l.ficha), num(companies_.front()), day(date),
                     money(amount), text(QStringLiteral("E")), text(QStringLiteral("N")),
                     l.remaining ? text(QString::number(ano)) : kNull, l.remaining ? text(codlo_) : kNull,
                     l.remaining ? text(cfpro) : kNull, l.remaining ? text(catec) : kNull, text(catec),
                     text(u(l.desdobro)), l.subdesdobro ? text(u(l.subdesdobro)) : kNull, text(rs.vingrupo),
                     text(rs.vincodigo), text(fon), text(u(elementOf(element).name).left(120)),
                     text(u("NÃO SE APLICA")), text(u(l.peculiar))});
                // Liquidated in the month (a payable early in the year).
                const QDate liq = l.remaining ? QDate(year_, m - 9, 10) : date.addDays(2);
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(1), num(++numliq), day(liq), money(amount), money(0), day(liq.addDays(10)),
                     text(u("LIQUIDAÇÃO DA FOLHA DE PAGAMENTO"))});
            }
        }
    }

    // What the fiscal-management annexes and RREO annex IV look for, in the
    // years of the 2018 chart: cash orders on every bank account's detail
    // and on details of their own (pension-fund cash, investments "F" and
    // "P"); balanced journal entries on the pension-transfer, guarantee,
    // credit-operation, consolidated-debt and other-obligation accounts of
    // the three powers; credit-operation revenue, internal and external,
    // with its third-level code; capital expenditure with a loan granted
    // (4.5.90.66.01, sub-item 01), paid in part. Numbered apart, drawn from a
    // generator of their own and written last, so the data drawn before
    // stays as it was.
    void fiscalManagementAnnexes()
    {
        if (!chart2018() || details_.empty() || companies_.empty())
            return;
        Prng r(0xF15CA1ull * static_cast<std::uint64_t>(year_));
        // Shared by all amounts of this step: a draw, the size's divisor, whole units of currency
        // and at least 100 cents.
        auto valor = [&](Cents lo, Cents hi) {
            return std::max<Cents>(100, r.range(lo, hi) / conf_.amountDivisor / 100 * 100);
        };

        // The accounts, with the synthetic levels the chart lacks.
        struct Conta {
            const char *code, *title, *isf;
        };
        static const Conta contas[] = {
            {"1111101000000", "BANCOS CONTA MOVIMENTO - RECURSOS LIVRES", "F"},
            {"1111106000000", "BANCOS CONTA MOVIMENTO - RPPS", "F"},
            {"1141101000000", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", "F"},
            {"1141102000000", "APLICAÇÕES FINANCEIRAS VINCULADAS", "P"},
            {"2114299010100", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL", "F"},
            {"2114299010200", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIOS ANTERIORES", "F"},
            {"2121101000000", "EMPRÉSTIMOS INTERNOS A LONGO PRAZO", "P"},
            {"2121102050000", "ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA - ARO", "P"},
            {"7121101000000", "GARANTIAS E CONTRAGARANTIAS A EXECUTAR", nullptr},
            {"7536101000000", "CONTROLE DE OPERAÇÕES DE CRÉDITO A EXECUTAR", nullptr},
            {"8121101000000", "EXECUÇÃO DE GARANTIAS CONCEDIDAS NO PAÍS", nullptr},
            {"8121102000000", "EXECUÇÃO DE GARANTIAS CONCEDIDAS NO EXTERIOR", nullptr},
            {"8121103000000", "EXECUÇÃO DE CONTRAGARANTIAS CONCEDIDAS NO PAÍS", nullptr},
            {"8121104000000", "EXECUÇÃO DE CONTRAGARANTIAS CONCEDIDAS NO EXTERIOR", nullptr},
            {"8536101000000", "OPERAÇÕES DE CRÉDITO CONTRATADAS", nullptr},
            {"8933101000000", "OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA", nullptr},
        };
        // An account already in the chart is left as chart() wrote it; the rest come in with the
        // headings they need. This has to precede the journal entries below, which refer to these
        // codes.
        for (const Conta &c : contas)
            contaComNiveis(QString::fromLatin1(c.code), u(c.title), c.isf);

        // Cash orders: every bank account's first detail moves each month,
        // and each entity gets the details of its own.
        int detalhe = 900000;
        int ordem = 0;
        // Twelve deposits on the 15th and twelve payments on the 20th, the payment drawn from half
        // the range, so the detail tends to grow. A deposit stands in CREDI and a payment in
        // DEBIT, and concilaOrdensCaixa() computes the balance with the same signs.
        auto movimenta = [&](int conta, int contad, Cents lo, Cents hi) {
            for (int m = 1; m <= 12; ++m) {
                const QDate d(year_, m, 15);
                add("ORDCAI", "CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO",
                    {num(++ordem), num(conta), num(contad), day(d), money(0), money(valor(lo, hi)),
                     text(u("DEPÓSITO"))});
                add("ORDCAI", "CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO",
                    {num(++ordem), num(conta), num(contad), day(d.addDays(5)), money(valor(lo / 2, hi / 2)), money(0),
                     text(u("PAGAMENTO"))});
            }
        };
        for (const Detalhe &d : details_)
            movimenta(d.conta, 1, 2000000, 8000000);
        // Adds a further detail to an account the entity already has, under its own contad. Number
        // 1 belongs to the detail bankAccounts() wrote, so the calls below start at 2.
        auto novo = [&](int empresa, const QString &fon, const char *balco, int contad) {
            const int conta = bankFor(empresa, fon);
            const Res rs = res(fon);
            add("DESCON_DETALHE", "CODIGO, CONTA, CONTAD, BALCO_TCE, VINGRUPO, VINCODIGO, FONCODIGO, FONRO",
                {num(++detalhe), num(conta), num(contad), text(QString::fromLatin1(balco)), text(rs.vingrupo),
                 text(rs.vincodigo), text(fon), text(QStringLiteral("0000"))});
            movimenta(conta, contad, 1000000, 5000000);
        };
        for (const auto &e : ref::entities()) {
            const QString fon = e.tipo == 8 ? QStringLiteral("0050") : QStringLiteral("0001");
            novo(e.code, fon, "1111101000000", 2);
            novo(e.code, fon, "1141101000000", 3);
            novo(e.code, fon, "1141102000000", 4);
            // The detail on the pension cash account exists only for the entity of type 8, whose
            // resource is 0050 instead of 0001.
            if (e.tipo == 8)
                novo(e.code, fon, "1111106000000", 5);
        }

        // Journal entries, each a debit and the matching credit.
        int codigo = 9500000;
        // Inserts the two rows straight into the journal table, since journal() has already run.
        // The debit is written first and both rows carry the same amount, so the pair balances.
        auto lanca = [&](int ug, int mes, const char *debito, const char *credito, Cents quantia) {
            const QDate d(year_, mes, 25);
            const Res rs = res(ug == 3 ? QStringLiteral("0050") : QStringLiteral("0001"));
            for (const bool deb : {true, false}) {
                const QString balco = QString::fromLatin1(deb ? debito : credito);
                // Cash and investments carry their resource, as in the journal.
                const bool comFonte = balco.startsWith(QLatin1String("111")) || balco.startsWith(QLatin1String("114"));
                // No sequence number is given here. In the demo numeraDiario() renumbers the
                // journal afterwards and so reaches these rows as well.
                add("CONDIA_TCE",
                    "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DISCRI",
                    {num(++codigo), num(ug), text(balco), day(d), money(deb ? quantia : 0), money(deb ? 0 : quantia),
                     num(2), comFonte ? text(rs.fon) : kNull, comFonte ? text(rs.vingrupo) : kNull,
                     comFonte ? text(rs.vincodigo) : kNull, comFonte ? text(QStringLiteral("0000")) : kNull,
                     text(u("DEMONSTRATIVOS DA GESTÃO FISCAL"))});
            }
        };
        for (const auto &e : ref::entities()) {
            // The entity of type 1 moves ten times the amounts of the others.
            const Cents escala = e.tipo == 1 ? 10 : 1;
            // A loan paid into cash and into a work, amortised in part.
            lanca(e.code, 3, "1111101000000", "2121101000000", valor(20000000, 40000000) * escala);
            lanca(e.code, 3, "1232101000000", "2121101000000", valor(30000000, 60000000) * escala);
            lanca(e.code, 9, "2121101000000", "1111101000000", valor(2000000, 5000000) * escala);
            lanca(e.code, 5, "1141101000000", "1111101000000", valor(1000000, 3000000) * escala);
            // A revenue anticipation, an obligation outside the debt.
            lanca(e.code, 2, "1111101000000", "2121102050000", valor(5000000, 9000000) * escala);
            // Contributions owed to the pension fund.
            lanca(e.code, 11, "3211101000000", "2114299010100", valor(1000000, 3000000) * escala);
            lanca(e.code, 1, "3211101000000", "2114299010200", valor(500000, 1500000) * escala);
            // Guarantees and counter-guarantees, credit operations under control.
            lanca(e.code, 4, "7121101000000", "8121101000000", valor(3000000, 9000000) * escala);
            lanca(e.code, 4, "7121101000000", "8121103000000", valor(1000000, 4000000) * escala);
            if (e.tipo == 1) {
                lanca(e.code, 6, "7121101000000", "8121102000000", valor(2000000, 6000000));
                lanca(e.code, 6, "7121101000000", "8121104000000", valor(500000, 2000000));
            }
            lanca(e.code, 7, "7536101000000", "8536101000000", valor(1000000, 5000000) * escala);
            lanca(e.code, 7, "7536101000000", "8933101000000", valor(500000, 2000000) * escala);
        }

        // Credit-operation revenue, with its third level.
        struct Receita {
            const char *code, *name;
            bool analytic;
        };
        static const Receita receitas[] = {
            {"2000.00.0.0.00.00.00.00", "RECEITAS DE CAPITAL", false},
            {"2100.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO", false},
            {"2110.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO - MERCADO INTERNO", false},
            {"2120.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO - MERCADO EXTERNO", false},
            {"2111.01.1.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO INTERNAS - CONTRATUAIS", true},
            {"2118.01.5.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA", true},
            {"2118.01.6.1.00.00.00.00", "OUTRAS OPERAÇÕES DE CRÉDITO INTERNAS", true},
            {"2121.01.1.1.00.00.00.00", "OPERAÇÕES DE CRÉDITO EXTERNAS - CONTRATUAIS", true},
        };
        for (const Receita &x : receitas) {
            const QString code = QString::fromLatin1(x.code);
            // Headings or codes that revenue() has already written are skipped; the set keeps the
            // revenue chart free of duplicates.
            if (!revenueCodes_.insert(code).second)
                continue;
            add("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2, N3",
                {text(code), text(u(x.name)), text(x.analytic ? QStringLiteral("A") : QStringLiteral("S")),
                 num(revenueLevel(code)), text(QStringLiteral("S")), text(code),
                 text(QString(code).remove(QLatin1Char('.'))), text(revenueAncestor(code, 1)),
                 text(revenueAncestor(code, 2)), text(revenueAncestor(code, 3))});
        }
        int ficha = 90300;
        int receit = 9500000;
        for (const Receita &x : receitas) {
            if (!x.analytic)
                continue;
            const int f = ++ficha;
            const int empresa = QByteArray(x.code).startsWith("2111") && ficha % 2 == 0 ? 2 : 1;
            const Res rs = res(QStringLiteral("0001"));
            add("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA",
                {num(f), num(empresa), text(QString::fromLatin1(x.code)), text(QStringLiteral("0001")),
                 text(rs.vingrupo), text(rs.vincodigo), text(QStringLiteral("0000")), text(QStringLiteral("N"))});
            for (int m : {3, 8}) {
                const QDate d(year_, m, 12);
                // The number is taken, and the amount drawn, before the demo may skip the receipt.
                // The demo's numbering therefore shows gaps, but the remaining draws stay aligned.
                ++receit;
                Cents v = valor(10000000, 30000000);
                // The demo borrows as a municipality does: a revenue anticipation
                // is paid back within the year and is no budget revenue, and the
                // other internal operations are a small part of the contracted.
                if (size_ == Size::Demo) {
                    const QByteArray code(x.code);
                    if (code.startsWith("2118.01.5"))
                        continue;
                    // Cuts the amount to about a tenth in whole units of currency: 7654300 becomes
                    // 7654 times 100, that is 765400.
                    if (code.startsWith("2118.01.6"))
                        v = std::max<Cents>(100, v / 1000 * 100);
                }
                add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, EMPRESA, NLANC",
                    {num(receit), num(f), day(d), day(d), money(v), text(QStringLiteral("N")), num(empresa),
                     num(receit)});
            }
        }

        // Capital expenditure of its own: a work and a loan granted, both
        // liquidated, the loan paid in part.
        add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
            catecRow(QStringLiteral("4.5.90.66.01"), u("CONCESSÃO DE EMPRÉSTIMOS E FINANCIAMENTOS"), QStringLiteral("A")));
        // Splits the code by the same positions as catecRow(), and CATECSUB joins code and
        // sub-item with a dot, so "4.5.90.66.01" with "01.00.00" gives "4.5.90.66.01.01.00.00".
        auto sub = [&](const char *catec, const char *subd, const char *nome) {
            const QString c = QString::fromLatin1(catec);
            add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                {text(c), text(QString::fromLatin1(subd)), text(u(nome)),
                 text(c + QLatin1Char('.') + QString::fromLatin1(subd)), text(c.mid(0, 1)), text(c.mid(2, 1)),
                 text(c.mid(4, 2)), text(c.mid(7, 2)), text(c.mid(10, 2))});
        };
        sub("4.0.00.00.00", "00.00.00", "DESPESAS DE CAPITAL");
        sub("4.5.90.66.01", "01.00.00", "EMPRÉSTIMOS A SERVIDORES");
        struct Linha {
            int ficha, empresa, poder;
            const char *orgao, *unidade, *funcao, *subfuncao, *programa, *projativ;
            const char *catec, *subdesdobro, *balco;
        };
        static const Linha linhas[] = {
            {90311, 1, 2, "07", "01", "15", "451", "0040", "1020", "4.4.90.51.00", nullptr, "1232101000000"},
            {90312, 1, 2, "04", "01", "04", "123", "0010", "2003", "4.5.90.66.01", "01.00.00", nullptr},
            {90313, 2, 1, "01", "01", "01", "031", "0001", "2100", "4.4.90.52.00", nullptr, "1232101000000"},
        };
        int pkemp = 8100000;
        int numliq = 910000;
        int rateio = 9500000;
        for (const Linha &l : linhas) {
            const QString catec = QString::fromLatin1(l.catec);
            const Res rs = res(QStringLiteral("0001"));
            add("DESDIS",
                "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                "BALCO, RPROC",
                {num(l.ficha), num(l.empresa), num(l.poder), text(u(l.orgao)), text(u(l.unidade)),
                 text(codlo(l.poder, u(l.orgao), u(l.unidade))), text(u(l.funcao)), text(u(l.subfuncao)),
                 text(u(l.programa)), text(u(l.projativ)), text(catec.mid(0, 1)), text(catec.mid(2, 1)),
                 text(catec.mid(4, 2)), text(catec.mid(7, 2)), text(QStringLiteral("0001")), text(rs.vingrupo),
                 text(rs.vincodigo), text(QStringLiteral("0000")), money(60000000), money(0),
                 text(QStringLiteral("N")), text(QStringLiteral("OR")), l.balco ? text(u(l.balco)) : kNull,
                 text(QStringLiteral("N"))});
            // Two commitments per line, in April and October. The commitment number repeats the
            // key, since these rows have no series of their own.
            for (int m : {4, 10}) {
                const Cents quantia = valor(5000000, 20000000);
                const QDate d(year_, m, 5);
                const int pk = ++pkemp;
                add("DESPES", "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, CATEGORIA, "
                              "DESDOBRO, SUBDESDOBRO, FRC",
                    {num(pk), num(pk), num(l.empresa), num(l.ficha), num(companies_.front()), day(d), money(quantia),
                     text(QStringLiteral("O")),
                     text(QStringLiteral("N")), text(catec), text(catec.mid(0, 1)), text(catec.mid(10, 2)),
                     l.subdesdobro ? text(QString::fromLatin1(l.subdesdobro)) : kNull, text(QStringLiteral("0001"))});
                // Four fifths are liquidated. The amount is a multiple of 100 cents, so dividing
                // before multiplying loses nothing: 5000000 gives 4000000.
                const Cents liquidado = quantia / 100 * 80;
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(1), num(++numliq), day(d.addDays(20)), money(liquidado), money(0),
                     day(d.addDays(30)), text(u("LIQUIDAÇÃO"))});
                // Half of April's liquidated amount is paid; October's stays wholly unpaid. The
                // row uses ++rateio first and rateio again as order number, which works because a
                // braced list is evaluated from left to right.
                if (m == 4)
                    add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                        {num(++rateio), num(pk), num(pk), num(1), num(rateio), day(d.addDays(25)),
                         money(liquidado / 2), num(bankFor(l.empresa, QStringLiteral("0001"))), num(l.empresa)});
            }
        }
    }

    // Remaining payables of the three powers: extra-budgetary lines on the
    // 3211 account, one carried from earlier years (RPROC 'S') and one of the
    // year ('N'), each committed, liquidated in part and paid in part, so
    // that processed and unprocessed payables show in both columns. Numbered
    // apart, drawn from a generator of their own and written last.
    void remainingPayables()
    {
        if (!chart2018() || companies_.empty())
            return;
        Prng r(0x4E57A5ull * static_cast<std::uint64_t>(year_));
        struct Linha {
            int empresa, poder;
            const char *orgao;
        };
        // One entry for each power's entity with the organ that carries its payables. Entity 3
        // uses resource 0050, the others 0001.
        static const Linha linhas[] = {{1, 2, "04"}, {2, 1, "01"}, {3, 3, "11"}};
        int ficha = 90400;
        int pkemp = 8200000;
        int numliq = 920000;
        int rateio = 9600000;
        for (const Linha &l : linhas) {
            const QString fon = l.empresa == 3 ? QStringLiteral("0050") : QStringLiteral("0001");
            const Res rs = res(fon);
            // Two lines per entity that differ in this flag alone, so each power has a payable in
            // both columns of the report.
            for (const char *rproc : {"S", "N"}) {
                const int f = ++ficha;
                add("DESDIS",
                    "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                    "GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, "
                    "BALCO, RPROC",
                    {num(f), num(l.empresa), num(l.poder), text(u(l.orgao)), text(QStringLiteral("01")),
                     text(codlo(l.poder, u(l.orgao), QStringLiteral("01"))), text(QStringLiteral("04")),
                     text(QStringLiteral("122")), text(QStringLiteral("0001")), text(QStringLiteral("2001")),
                     text(QStringLiteral("3")), text(QStringLiteral("3")), text(QStringLiteral("90")),
                     text(QStringLiteral("39")), text(fon), text(rs.vingrupo), text(rs.vincodigo),
                     text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                     text(QStringLiteral("OR")), text(QStringLiteral("3211101000000")),
                     text(QString::fromLatin1(rproc))});
                const Cents quantia = std::max<Cents>(1000, r.range(2000000, 8000000) / conf_.amountDivisor / 100 * 100);
                const QDate d(year_, 3, 10);
                const int pk = ++pkemp;
                add("DESPES", "PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, CATEGORIA, "
                              "DESDOBRO, SUBDESDOBRO, FRC",
                    {num(pk), num(pk), num(l.empresa), num(f), num(companies_.front()), day(d), money(quantia),
                     text(QStringLiteral("O")), text(QStringLiteral("N")), text(QStringLiteral("3.3.90.39.00")),
                     text(QStringLiteral("3")), text(QStringLiteral("00")), kNull, text(fon)});
                // Four fifths liquidated, two fifths paid: both kinds remain.
                const Cents liquidado = quantia / 5 * 4;
                // With 5000000 committed, 4000000 are liquidated and half of that, 2000000, is
                // paid. This leaves 2000000 liquidated but unpaid and 1000000 not liquidated.
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(1), num(++numliq), day(d.addDays(20)), money(liquidado), money(0),
                     day(d.addDays(30)), text(u("LIQUIDAÇÃO"))});
                add("RATEIO_PAGAMENTO", "CODIGO, PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA, EMPRESA",
                    {num(++rateio), num(pk), num(pk), num(1), num(rateio), day(d.addDays(25)), money(liquidado / 2),
                     num(bankFor(l.empresa, fon)), num(l.empresa)});
            }
        }
    }

    // An extraordinary credit opened during the year on a line of its own:
    // one decree that names no resource for it and one that does, so that
    // the decree file and the expenditure balance carry every kind of
    // credit. Written after the journal, like the lines above, so that the
    // data drawn before stays as it was; the journal does not show it.
    void extraordinaryCreditDecrees()
    {
        if (size_ == Size::Tiny)
            return;
        // Borrows organ, unit and programme from the first line of entity 1. The copy is not added
        // to fichas_, so no later step picks it up.
        const auto home = std::find_if(fichas_.begin(), fichas_.end(), [](const Ficha &f) { return f.empresa == 1; });
        if (home == fichas_.end())
            return;
        Prng r = rng_.fork(31);
        Ficha f = *home;
        f.ficha = 90101;
        f.element = QStringLiteral("3.3.90.39");
        f.fon = QStringLiteral("0040"); // not among the action's own resources: a line of its own
        f.credito = QStringLiteral("EX");
        const QDate opened = randomDate(r, year_, static_cast<int>(r.range(4, 6)));
        // Opened between April and June and widened at most 60 days later, so both decrees fall
        // well inside the year.
        const QDate widened = opened.addDays(r.range(20, 60));
        const Cents first = r.range(2000000, 8000000) / 100 * 100;
        const Cents second = r.range(500000, 2000000) / 100 * 100;
        const Res rs = res(f.fon);
        // The line opens with nothing, and its ALTDO is the sum of the two DESALD rows written
        // below. If one decree's value changes, this total has to follow.
        add("DESDIS",
            "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
            "MODALIDADE, ELEMENTO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, CREDITO, BALCO",
            {num(f.ficha), num(f.empresa), num(f.poder), text(f.orgao), text(f.unidade),
             text(codlo(f.poder, f.orgao, f.unidade)), text(f.funcao), text(f.subfuncao), text(f.programa),
             text(f.projativ), text(f.element.mid(0, 1)), text(f.element.mid(2, 1)), text(f.element.mid(4, 2)),
             text(f.element.mid(7, 2)), text(f.fon), text(rs.vingrupo), text(rs.vincodigo), text(QStringLiteral("0000")),
             money(0), money(first + second), text(QStringLiteral("N")), text(f.credito),
             text(QString::fromLatin1(elementOf(f.element).account))});
        const struct {
            int decreto;
            const char *lei, *origem;
            QDate when;
            int ie;
            Cents value;
        } decrees[] = {
            {9001, "3601/", "EX", opened, 3, first},  // calamity: no resource behind it
            {9002, "3602/", "SP", widened, 2, second}, // widened with last year's surplus
        };
        // Change numbers run on from here, away from those of buildAllotmentChanges(), and the
        // decrees are 9001 and 9002 for the same reason.
        int codigo = 900000;
        for (const auto &d : decrees) {
            add("CADDECRETO", "DECRETO, LEI, DTLEI, DTLAN, ORIGEM",
                {num(d.decreto), text(QString::fromLatin1(d.lei) + QString::number(year_)), day(d.when.addDays(-2)),
                 day(d.when), text(QString::fromLatin1(d.origem))});
            add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, TIPOANULA, VALOR",
                {num(++codigo), num(d.decreto), num(f.ficha), day(d.when), num(d.ie), kNull, money(d.value)});
        }
    }

    void extraBudgetary()
    {
        Prng r = rng_.fork(8);
        std::map<int, int> perEntity;
        // Extra-budgetary lines share the DESDIS numbering with the budget lines and continue
        // after the last of them.
        int ficha = fichas_.empty() ? 0 : fichas_.back().ficha;
        int extra = 0;
        int mov = 0;
        for (const auto &x : ref::extraRecords()) {
            if (conf_.extraLimit && ++perEntity[x.entity] > conf_.extraLimit)
                continue;
            ++extra;
            const QString account = u(x.account);
            add("EXTRA", "EXTRA, NOME, BALCO, BALCO_TCE, EMPRESA",
                {num(extra), text(u(x.name)), text(account), text(account), num(x.entity)});
            add("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
                {num(++ficha), num(x.entity), text(QStringLiteral("0001")), text(QStringLiteral("001")),
                 text(QStringLiteral("001")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                 text(account), num(extra)});
            // The pension fund's withholdings also show under its own resource.
            if (x.entity == 3)
                add("DESDIS", "FICHA, EMPRESA, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, BALCO, FICHA_EXTRA",
                    {num(++ficha), num(x.entity), text(QStringLiteral("0050")), text(QStringLiteral("002")),
                     text(QStringLiteral("050")), text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("S")),
                     text(account), num(extra)});
            // Every extra-budgetary movement goes through the entity's free-resource account, even
            // where the posting carries the pension fund's resource.
            const int conta = bankFor(x.entity, QStringLiteral("0001"));
            const Res rs = res(x.entity == 3 ? QStringLiteral("0050") : QStringLiteral("0001"));
            const int months = size_ == Size::Tiny ? 3 : 12;
            const int perMonth = size_ == Size::Large ? 8 : size_ == Size::Demo ? 2 : 1;
            for (int m = 1; m <= months; ++m) {
                for (int k = 0; k < perMonth; ++k) {
                    const Cents v = r.range(50000, x.asset ? 2000000 : 6000000);
                    const QDate in = QDate(year_, m, std::min(25, QDate(year_, m, 1).daysInMonth()));
                    // Settled on the 20th of the next month, and December's on the 30th, so the
                    // movement closes within the year.
                    const QDate out = m < 12 ? QDate(year_, m + 1, 20) : QDate(year_, 12, 30);
                    // Withholdings come in with the payroll and are paid over
                    // the next month; deposits go out and come back.
                    const QDate credit = x.asset ? out : in;
                    const QDate debit = x.asset ? in : out;
                    // Half of December's first withholding is not paid over: of 100000 cents,
                    // 50000 remain owed at the year's end. Deposits come back in full.
                    const Cents back = x.asset ? v : (m == 12 && k == 0 ? v / 2 : v);
                    add("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                        {num(++mov), num(extra), day(credit), money(0), money(x.asset ? back : v),
                         text(x.asset ? u("DEVOLUÇÃO DE DEPÓSITO") : u("RETENÇÃO EM FOLHA - ") + u(x.name)), num(x.entity)});
                    add("EXTMOV", "CODIGO, EXTRA, DTLAN, DEBIT, CREDI, HISTORICO, EMPRESA",
                        {num(++mov), num(extra), day(debit), money(x.asset ? v : back), money(0),
                         text(x.asset ? u("DEPÓSITO JUDICIAL") : u("RECOLHIMENTO - ") + u(x.name)), num(x.entity)});
                    const QString bank = bankAccount_.at(conta);
                    // Two events are filled at the same time. The first reference survives the
                    // second newEvent() because events_ is a deque; with a vector it could dangle.
                    Event &ei = newEvent(credit, x.entity, QStringLiteral("4.R.27"), u("EXTRAORÇAMENTÁRIO: ") + u(x.name));
                    ei.ndoc = QString::number(mov - 1);
                    Event &eo = newEvent(debit, x.entity, QStringLiteral("4.R.28"), u("EXTRAORÇAMENTÁRIO: ") + u(x.name));
                    eo.ndoc = QString::number(mov);
                    if (x.asset) {
                        eo.pair(account, bank, v, rs);
                        ei.pair(bank, account, back, rs);
                    } else {
                        // The withheld amount moves from the payroll payable to the withholding
                        // account, and paying it over clears that account against the bank. For
                        // deposits the account is debited when the money leaves and credited when
                        // it returns.
                        ei.pair(QStringLiteral("2111101000000"), account, v, rs);
                        eo.pair(account, bank, back, rs);
                    }
                }
            }
        }
    }

    void revenue()
    {
        Prng r = rng_.fork(9);
        // The chart: every record's code with its ancestors, the deductions.
        std::map<QString, QString> names;
        // Codes in this set are the ones records may use and become type A. Ancestors added below
        // are not in it and become headings, type S.
        std::set<QString> analytic;
        std::map<QString, QString> groups;
        for (const auto &g : revenueGroups())
            groups[u(g.code)] = u(g.name);
        for (const auto &rv : revenues()) {
            const QString code = u(rv.code);
            names[code] = u(rv.name);
            analytic.insert(code);
            // Adds the missing levels above each record. The name comes from the group table if
            // the ancestor is listed there, else from the record, without its " - PRINCIPAL"
            // ending.
            for (int k = 1; k < revenueLevel(code); ++k) {
                const QString anc = revenueAncestor(code, k);
                if (names.count(anc))
                    continue;
                auto g = groups.find(anc);
                QString name = g != groups.end() ? g->second : u(rv.name);
                names[anc] = name.replace(QStringLiteral(" - PRINCIPAL"), QString());
            }
        }
        for (const auto &d : deductions()) {
            names[u(d.code)] = u(d.name);
            analytic.insert(u(d.code));
        }
        names[QStringLiteral("9000.00.0.0.00.00.00.00")] = groups[QStringLiteral("9000.00.0.0.00.00.00.00")];
        for (const auto &[code, name] : names) {
            // Kept for the later steps: programasSaudeRcl() checks here that its code exists, and
            // fiscalManagementAnnexes() adds only codes still missing.
            revenueCodes_.insert(code);
            const QString digits = QString(code).remove(QLatin1Char('.'));
            add("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
                {text(code), text(name), text(analytic.count(code) ? QStringLiteral("A") : QStringLiteral("S")),
                 num(revenueLevel(code)), text(QStringLiteral("S")), text(code), text(digits),
                 text(revenueAncestor(code, 1)), text(revenueAncestor(code, 2))});
        }
        // A code of the old chart, no longer valid.
        add("RECTAB", "CODRE, NOMRE, TIPO, NIVEL, VALIDO, CODRE_ORIGEM, CODRENUMERO, N1, N2",
            {text(QStringLiteral("1112.02.0.0.00.00.00.00")), text(u("IMPOSTO PREDIAL E TERRITORIAL URBANO (EXTINTO)")),
             text(QStringLiteral("A")), num(5), text(QStringLiteral("N")), kNull, text(QStringLiteral("1112020000000000")),
             text(QStringLiteral("1000.00.0.0.00.00.00.00")), text(QStringLiteral("1100.00.0.0.00.00.00.00"))});

        // Records, budget and monthly forecast, forecast changes, receipts.
        int ficha = 0;
        // Separate running numbers for forecasts, re-estimates and receipts. The revenue records,
        // too, are numbered from 1 in a series apart from the expenditure lines.
        int prerec = 0;
        int recalp = 0;
        int receit = 0;
        std::map<int, int> perEntity;
        std::map<QString, int> fichaOf;
        std::map<QString, Cents> budgetOf;
        struct Rec {
            int ficha;
            int empresa;
            QString code;
            QString fon;
            QString account;
            Cents budget;
        };
        std::vector<Rec> recs;
        for (const auto &rv : revenues()) {
            // The small sizes keep what the other states' models read (amendments, 2018's code).
            const bool doEstado = uf_ != Uf::RS && (QLatin1String(rv.code).startsWith(QLatin1String("1718.08")) ||
                                                    QLatin1String(rv.code).startsWith(QLatin1String("1210.04")));
            if (conf_.revenueLimit && !doEstado && ++perEntity[rv.entity] > conf_.revenueLimit)
                continue;
            // The year's forecast is drawn and cut to whole units of currency. A record dropped by
            // the limit is skipped before this draw, so the small sizes draw differently from the
            // others.
            Rec rec{++ficha, rv.entity, u(rv.code), u(rv.resource), u(rv.account),
                    r.range(rv.annualLo, rv.annualHi) / 100 * 100};
            recs.push_back(rec);
            fichaOf[rec.code] = rec.ficha;
            budgetOf[rec.code] = rec.budget;
        }
        struct Ded {
            int ficha;
            int reduced;
            QString code;
            int percent;
            Cents budget;
        };
        std::vector<Ded> deds;
        int dedLink = 0;
        for (const auto &d : deductions()) {
            // A deduction needs the revenue it reduces. If the limit left that revenue out, the
            // deduction is dropped too.
            auto it = fichaOf.find(u(d.reduced));
            if (it == fichaOf.end())
                continue;
            // Deductions are negative. With a percentage of 20 and a forecast of 1200000 the
            // result is -240000; without a percentage a two-hundredth is taken, here -6000.
            const Cents budget = d.percent ? -(budgetOf[u(d.reduced)] * d.percent / 100) : -(budgetOf[u(d.reduced)] / 200);
            deds.push_back({++ficha, it->second, u(d.code), d.percent, budget});
            add("RECORC_DEDUCOES", "CODIGO, FICHA, CODRE, CODRE_REF, COD_TCE, EMPRESA",
                {num(++dedLink), num(it->second), text(u(d.reduced)), text(u(d.code)), kNull, num(1)});
        }
        auto unitOf = [this](const QString &code) {
            for (const auto &rv : revenues())
                if (u(rv.code) == code)
                    return u(rv.unit);
            return QStringLiteral("0401");
        };
        // Writes all that a revenue record consists of: the record, its budget, twelve monthly
        // forecasts and the opening event. It serves both revenues and deductions; a negative
        // budget passes through it and reverses the event.
        auto record = [&](int f, int empresa, const QString &code, const QString &fon, const QString &unit, Cents budget) {
            const Res rs = res(fon);
            // Parliamentary amendments carry their national source and complement
            // (3110 individual, 3120 bench); SP tells them by the fund-link group.
            const bool emenda = code.startsWith(QLatin1String("1718.08.1"));
            const bool bancada = code.startsWith(QLatin1String("1718.08.2"));
            const QString complemento = emenda ? QStringLiteral("3110") : bancada ? QStringLiteral("3120") : QString();
            // The link group comes from the resource, except that SP marks amendments by 800 for
            // individual ones and 900 for the bench's.
            QString vingrupo = rs.vingrupo;
            if (uf_ == Uf::SP && (emenda || bancada))
                vingrupo = emenda ? QStringLiteral("800") : QStringLiteral("900");
            add("RECDIS", "FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA, TOTOR, COMPFR_STN",
                {num(f), num(empresa), text(code), text(unit), text(fon), text(vingrupo), text(rs.vincodigo),
                 text(complemento.isEmpty() ? QStringLiteral("0000") : complemento), text(QStringLiteral("N")),
                 money(budget), complemento.isEmpty() ? kNull : text(complemento)});
            add("RECORC", "FICHA, CODRE, TOTOR, EMPRESA", {num(f), text(code), money(budget), num(empresa)});
            // Monthly forecast: twelfths, the rounding left to December.
            Cents spread = 0;
            for (int m = 1; m <= 12; ++m) {
                // The first eleven months get the truncated twelfth and December the remainder. A
                // budget of 1000 cents gives eleven times 83, that is 913, and then 87, so the
                // months add up exactly. Negative budgets work alike, since division truncates
                // towards zero.
                const Cents part = m < 12 ? budget / 12 : budget - spread;
                spread += part;
                add("PREREC", "CODIGO, FICHARECORC, CODRE, MES, TOTAL", {num(++prerec), num(f), text(code), num(m), money(part)});
            }
            Event &ev = newEvent(yearStart(), empresa, QStringLiteral("1.R.001"), u("PREVISÃO INICIAL DA RECEITA"));
            ev.pair(QStringLiteral("5211101000000"), QStringLiteral("6211101000000"), budget);
        };
        for (const Rec &rec : recs)
            record(rec.ficha, rec.empresa, rec.code, rec.fon, unitOf(rec.code), rec.budget);
        for (const Ded &d : deds) {
            // The search succeeds because each deduction was built from a revenue found in
            // fichaOf, and those are the ones in recs.
            const Rec &red = *std::find_if(recs.begin(), recs.end(), [&](const Rec &x) { return x.ficha == d.reduced; });
            // The deductions for the formation of FUNDEB belong to its source.
            const bool fundeb = chart2018() && d.code.startsWith(QLatin1String("95"));
            record(d.ficha, red.empresa, d.code, fundeb ? QStringLiteral("0031") : red.fon, unitOf(red.code), d.budget);
        }
        // Forecast re-estimates during the year.
        for (const Rec &rec : recs) {
            // The tiny size re-estimates every revenue, the others about 40 in 100.
            if (!r.chance(size_ == Size::Tiny ? 100 : 40))
                continue;
            const QDate when = randomDate(r, year_, static_cast<int>(r.range(3, 10)));
            // Between 8 percent less and 15 percent more, in whole units of currency; a negative
            // value lowers the forecast.
            const Cents v = rec.budget * r.range(-8, 15) / 100 / 100 * 100;
            add("RECALP", "CODIGO, FICHA, DTLAN, VALOR, DECRETO, HISTORICO",
                {num(++recalp), num(rec.ficha), day(when), money(v), kNull, text(u("REESTIMATIVA DA RECEITA"))});
        }
        // Receipts; a receipt of a reduced revenue brings its deductions.
        const int months = conf_.receiptMonths;
        for (const Rec &rec : recs) {
            const Res rs = res(rec.fon);
            const int conta = bankFor(rec.empresa, rec.fon);
            for (int m = 1; m <= months; ++m) {
                // A month brings a twelfth of the forecast, give or take 20 percent. The factor is
                // drawn once per month and shared by the month's receipts.
                const Cents monthly = rec.budget / 12 * r.range(80, 120) / 100;
                const int n = conf_.receiptsPerMonth;
                for (int k = 0; k < n; ++k) {
                    // Each receipt is the month's share varied by about a tenth: 1200 cents in 3
                    // receipts give 400 plus or minus 41. The extra cent keeps the range from
                    // being empty for tiny amounts, and 100 cents are the least.
                    const Cents v = std::max<Cents>(100, monthly / n + r.range(-monthly / (n * 10) - 1, monthly / (n * 10) + 1));
                    const QDate when = randomDate(r, year_, m);
                    int deduz = 0;
                    // Links the receipt to its percentage deduction, if there is one; should there
                    // be several, the last one wins. Refund deductions are not linked here.
                    for (const Ded &d : deds)
                        if (d.reduced == rec.ficha && d.percent)
                            deduz = d.ficha;
                    // The receipt's code also serves as its NLANC and as the document number of
                    // its event, so the three can be matched.
                    const int id = ++receit;
                    add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                        {num(id), num(rec.ficha), day(when), day(when), money(v), text(QStringLiteral("N")),
                         deduz ? num(deduz) : kNull, num(conta), text(u("ARRECADAÇÃO - ") + names[rec.code].left(150)),
                         num(rec.empresa), num(id)});
                    receiptEvent(when, rec.empresa, rec.account, conta, v, rs, id);
                    for (const Ded &d : deds) {
                        if (d.reduced != rec.ficha)
                            continue;
                        // Refund deductions happen only now and then.
                        const Cents dv = d.percent ? -(v * d.percent / 100) : (r.chance(10) ? -std::max<Cents>(100, v / 50) : 0);
                        // A percentage deduction follows every receipt, while a refund comes with
                        // about one in ten. A zero result writes neither a row nor an event.
                        if (!dv)
                            continue;
                        const int did = ++receit;
                        // The deduction entry names the revenue it reduces (the
                        // receipt keeps its link to the deduction, which the PAD
                        // counts); years of today's chart keep their data as it was.
                        add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                            {num(did), num(d.ficha), day(when), day(when), money(dv), text(QStringLiteral("N")),
                             chart2018() ? num(rec.ficha) : kNull, num(conta), text(u("DEDUÇÃO - ") + names[d.code].left(150)),
                             num(rec.empresa), num(did)});
                        // The negative amount goes through the same accounts as the receipt, in
                        // reverse, so the revenue account ends with the net.
                        receiptEvent(when, rec.empresa, rec.account, conta, dv, rs, did);
                    }
                    // A receipt now and then is cancelled in part.
                    if (r.chance(4)) {
                        // A cancellation takes back 5 to 30 percent as a receipt of its own with a
                        // negative amount and the flag S, up to ten days later but within the
                        // year.
                        const Cents back = -std::max<Cents>(1, v * r.range(5, 30) / 100);
                        const QDate later = std::min(yearEnd(), when.addDays(r.range(1, 10)));
                        const int aid = ++receit;
                        add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                            {num(aid), num(rec.ficha), day(later), day(later), money(back), text(QStringLiteral("S")), kNull,
                             num(conta), text(u("ANULAÇÃO DE RECEITA")), num(rec.empresa), num(aid)});
                        receiptEvent(later, rec.empresa, rec.account, conta, back, rs, aid);
                    }
                }
            }
        }
    }

    // RO deducts the income tax withheld from active staff and the PACS/PSF
    // programmes; odd years measure the programmes by their payroll ("D"),
    // even years by their revenue. The other states keep both off.
    std::array<QString, 3> bandeirasRO() const
    {
        if (uf_ != Uf::RO)
            return {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")};
        return {QStringLiteral("S"), QStringLiteral("S"), year_ % 2 == 1 ? QStringLiteral("D") : QStringLiteral("R")};
    }

    // The fund link ("007" + "001") of the health programmes' revenue and
    // payroll, which RO's and PI's stored link lists name.
    static constexpr const char *kVinculoSaude = "007001";

    // What the current-net-revenue annex of RO and PI reads on the health
    // programmes (2018 to 2021): SUS revenue on the PACS/PSF sources ('07',
    // '27', '28' with FONRO 9, 10, 11) every month, and for RO their payroll,
    // liquidated every month, with a commitment of the excluded type "RD" and
    // its annulment. From a stream of its own, so the data drawn before stays.
    void programasSaudeRcl()
    {
        if (!chart2018() || (uf_ != Uf::RO && uf_ != Uf::PI))
            return;
        Prng r = rng_.fork(131);
        const QString codigo = QStringLiteral("1718.03.1.1.00.00.00.00");
        // Ends quietly when the year's chart does not contain this revenue code, since the records
        // below would refer to a code that does not exist.
        if (!revenueCodes_.count(codigo))
            return;
        struct Fonte {
            int ficha;
            const char *foncodigo;
            const char *fonro;
        };
        static const Fonte fontes[] = {{96101, "07", "0009"}, {96102, "27", "0010"}, {96103, "28", "0011"}};
        // Decides the bank account of the receipts. The records themselves carry the programme
        // sources from the table above, not this resource.
        const Res rs = res(QStringLiteral("4500"));
        int receit = 96100000;
        for (const Fonte &f : fontes) {
            // Multiplies before dividing, then cuts to whole units of currency. A draw of 100
            // percent gives 12000000 cents, which the demo's divisor halves to 6000000.
            const Cents previsto = 12000000 * r.range(80, 120) / 100 / conf_.amountDivisor / 100 * 100;
            add("RECDIS", "FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, EXTRA, TOTOR",
                {num(f.ficha), num(1), text(codigo), text(QStringLiteral("0601")), text(QString::fromLatin1(f.foncodigo)),
                 text(QStringLiteral("007")), text(QStringLiteral("001")), text(QString::fromLatin1(f.fonro)),
                 text(QStringLiteral("N")), money(previsto)});
            add("RECORC", "FICHA, CODRE, TOTOR, EMPRESA", {num(f.ficha), text(codigo), money(previsto), num(1)});
            const int conta = bankFor(1, rs.fon);
            for (int m = 1; m <= 12; ++m) {
                const Cents v = std::max<Cents>(100, previsto / 12 * r.range(80, 120) / 100);
                const QDate when = randomDate(r, year_, m);
                const int id = ++receit;
                add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                    {num(id), num(f.ficha), day(when), day(when), money(v), text(QStringLiteral("N")), kNull, num(conta),
                     text(u("ARRECADAÇÃO - PROGRAMAS DE SAÚDE (PACS/PSF)")), num(1), num(id)});
                receiptEvent(when, 1, QStringLiteral("4521201000000"), conta, v, rs, id);
            }
        }
        if (uf_ != Uf::RO)
            return;
        int pkemp = 9600000;
        int nempg = 96000;
        int numliq = 960000;
        // Writes a commitment and, if asked, its full liquidation, and returns the key so that an
        // annulment can name the commitment it belongs to. tipo goes to the column TPEM; anulado
        // is 0 for none.
        auto empenho = [&](int ficha, const QDate &data, Cents valor, const char *tipo, int anulado, bool liquida) {
            const int pk = ++pkemp;
            add("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, "
                "VINCODIGO, PRODU, CATEC_STN, FONTE_STN, ANULA, SUBEMPENHADO, TPEM, PKEMPA",
                {num(pk), num(++nempg), num(1), num(ficha), day(data), money(valor), text(QStringLiteral("O")),
                 text(QStringLiteral("N")), text(QStringLiteral("3.1.90.11.01")), text(QStringLiteral("01")),
                 text(QStringLiteral("01.00.00")), text(QStringLiteral("007")), text(QStringLiteral("001")),
                 text(u("FOLHA DOS AGENTES DE SAÚDE (PACS/PSF)")), text(QStringLiteral("3.1.90.11.01")),
                 text(QStringLiteral("1.600.0000")), money(0), money(liquida ? valor : 0),
                 text(QString::fromLatin1(tipo)), anulado ? num(anulado) : kNull});
            if (liquida)
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(1), num(++numliq), day(data), money(valor), money(0), day(data.addDays(5)),
                     text(u("LIQUIDAÇÃO DA FOLHA DOS AGENTES DE SAÚDE"))});
            return pk;
        };
        int decreto = 0;
        for (const Fonte &f : fontes) {
            // Expenditure lines lie 100 above the revenue records of the same source: 96101 leads
            // to 96201.
            const int ficha = f.ficha + 100; // the expenditure line of the same source
            const Cents dotacao = 9000000 * r.range(80, 120) / 100 / conf_.amountDivisor / 100 * 100;
            add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                          "FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, FONTE_STN",
                {num(ficha), num(1), num(2), text(QStringLiteral("03")), text(QStringLiteral("01")),
                 text(codlo(2, QStringLiteral("03"), QStringLiteral("01"))), text(QStringLiteral("10")),
                 text(QStringLiteral("3")), text(QStringLiteral("1")), text(QStringLiteral("90")), text(QStringLiteral("11")),
                 text(QString::fromLatin1(f.foncodigo)), text(QStringLiteral("007")), text(QStringLiteral("001")),
                 text(QString::fromLatin1(f.fonro)), money(dotacao), money(0), text(QStringLiteral("N")),
                 text(QStringLiteral("1.600.0000"))});
            add("DESALD", "CODIGO, DECRETO, FICHA, DTLAN, IE, VALOR",
                {num(96000 + ++decreto), kNull, num(ficha), day(QDate(year_, 5, 10)), num(1), money(dotacao / 10)});
            for (int m = 1; m <= 12; ++m) {
                const Cents v = std::max<Cents>(100, dotacao / 12 * r.range(85, 110) / 100);
                empenho(ficha, QDate(year_, m, static_cast<int>(r.range(1, 20))), v, "OR", 0, true);
            }
        }
        // A commitment of the excluded type, liquidated, and its annulment.
        const int rd = empenho(fontes[0].ficha + 100, QDate(year_, 3, 5), 50000, "RD", 0, true);
        empenho(fontes[0].ficha + 100, QDate(year_, 3, 9), -20000, "OR", rd, true);
    }

    // The stored link lists of RO (in 2018, read by 2019's annex) and PI (every
    // year), naming the health programmes' fund link; blobs, written once
    // the rows exist.
    void vinculosProgramasSaude()
    {
        QString nome;
        if (uf_ == Uf::PI)
            nome = QStringLiteral("DESPSA_PESSOAL_PI.XML");
        else if (uf_ == Uf::RO && year_ == 2018)
            nome = QStringLiteral("DESPSA_PESSOAL_RO.XML");
        // An empty name means that this state and year keep no stored list. For PI a list is
        // written every year, for RO in 2018 alone.
        if (nome.isEmpty())
            return;
        const QByteArray xml = QByteArrayLiteral(
            "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"80\"/>"
            "<FIELD attrname=\"CONTAS\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
            "<ROW SEQ=\"1\" DESCRICAO=\"Receitas PSF e PACS\" CONTAS=\"") +
                               QByteArray(kVinculoSaude) + QByteArrayLiteral("\"/></ROWDATA></DATAPACKET>");
        // Opens its own connection because the document is a blob, which the batch inserter does
        // not bind.
        db::Database db;
        db.open(path_);
        db.execute({QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"), {nome, xml}});
    }

    // What the personnel annexes of RO, MA and PI read besides the common
    // lines (2018 to 2021): deduction entries of the city hall's withheld
    // income tax and another 1113.03 item (MA counts both, RO the first), RO's
    // indemnity sub-elements (line 18), PI's payroll on the health
    // programmes' link "007001" (line 16), and the expenditure not executed
    // through the budget typed for 2021 (code 25) and for RO in 2020 (code
    // 28). From a stream of its own, so the data drawn before stays.
    void pessoalEstados()
    {
        if (!chart2018() || (uf_ != Uf::RO && uf_ != Uf::MA && uf_ != Uf::PI))
            return;
        Prng r = rng_.fork(173);
        const Cents escala = conf_.amountDivisor;
        int receit = 95100000;
        const int fichaIrrf = 95501; // the city hall's withheld income tax (personnelAnnex)
        struct Item {
            int ficha;
            const char *codre;
        };
        const Item deducao = {95503, "9111.03.1.1.01.00.00.00"};
        const Item outro = {95504, "1113.03.4.1.00.00.00.00"};
        for (const Item &i : {deducao, outro})
            add("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, FONRO, EXTRA, TOTOR",
                {num(i.ficha), num(1), text(QString::fromLatin1(i.codre)), text(QStringLiteral("0001")),
                 text(QStringLiteral("0000")), text(QStringLiteral("N")), money(0)});
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia(year_, mes, 12);
            // A refund of withheld tax now and then, and the other item's receipts.
            if (r.chance(50)) {
                // A refund is a negative receipt on the deduction record that names the record of
                // withheld tax it reduces.
                const int id = ++receit;
                add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, FICHADEDUZ, CONTA, HISTORICO, EMPRESA, NLANC",
                    {num(id), num(deducao.ficha), day(dia), day(dia), money(-std::max<Cents>(100, 5000000 * r.range(50, 150) / 100 / escala)),
                     text(QStringLiteral("N")), num(fichaIrrf), kNull, text(u("DEDUÇÃO - IRRF RETIDO NA FOLHA")), num(1), num(id)});
            }
            const int id = ++receit;
            add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, CONTA, HISTORICO, EMPRESA, NLANC",
                {num(id), num(outro.ficha), day(dia), day(dia), money(std::max<Cents>(100, 8000000 * r.range(80, 120) / 100 / escala)),
                 text(QStringLiteral("N")), kNull, text(u("IRRF - OUTROS RENDIMENTOS")), num(1), num(id)});
        }

        int pkemp = 9730000;
        int nempg = 97300;
        int numliq = 973000;
        auto liquidado = [&](const QString &catec, const QDate &dia, Cents valor, const char *vingrupo, const char *vincodigo) {
            const int pk = ++pkemp;
            add("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, CATEC, DESDOBRO, SUBDESDOBRO, VINGRUPO, "
                "VINCODIGO, PRODU, FONTE_STN, ANULA, SUBEMPENHADO",
                {num(pk), num(++nempg), num(1), num(95001), day(dia), money(valor), text(QStringLiteral("O")),
                 text(QStringLiteral("N")), text(catec), text(catec.right(2)), text(QStringLiteral("00.00.00")),
                 text(QString::fromLatin1(vingrupo)), text(QString::fromLatin1(vincodigo)), text(u("FOLHA DE PAGAMENTO")),
                 text(QStringLiteral("1.500.0000")), money(0), money(valor)});
            add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                {num(pk), num(1), num(++numliq), day(dia), money(valor), money(0), day(dia.addDays(5)),
                 text(u("LIQUIDAÇÃO DA FOLHA"))});
        };
        if (uf_ == Uf::RO) {
            static const char *const verbas[][2] = {{"3.1.90.11.42", "FÉRIAS INDENIZADAS"},
                                                    {"3.1.90.11.44", "ABONO PECUNIÁRIO"},
                                                    {"3.1.90.11.45", "1/3 DE FÉRIAS"},
                                                    {"3.1.90.11.47", "LICENÇA-PRÊMIO"}};
            for (const auto &v : verbas) {
                const QString catec = QString::fromLatin1(v[0]);
                add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                    catecRow(catec, u(v[1]), QStringLiteral("A")));
                add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
                    {text(catec), text(QStringLiteral("00.00.00")), text(u(v[1])), text(catec + QStringLiteral(".00.00.00"))});
            }
            for (int mes = 1; mes <= 12; ++mes) {
                // The four items take turns by month: January uses the second entry, April, August
                // and December the first.
                const auto &v = verbas[static_cast<std::size_t>(mes % 4)];
                liquidado(QString::fromLatin1(v[0]), QDate(year_, mes, 20),
                          std::max<Cents>(100, 40000000 * r.range(80, 120) / 100 / escala), "001", "001");
            }
        }
        if (uf_ == Uf::PI)
            for (int mes = 1; mes <= 12; ++mes)
                liquidado(QStringLiteral("3.1.90.11.01"), QDate(year_, mes, 20),
                          std::max<Cents>(100, 150000000 * r.range(80, 120) / 100 / escala), "007", "001");

        // The typed expenditure not executed through the budget (RO's line 28).
        const int codigo = year_ == 2021 ? 25 : uf_ == Uf::RO && year_ == 2020 ? 28 : 0;
        // The year 2021 writes code 25 for the three states, RO writes code 28 in 2020, and
        // otherwise there is no row. Each quarter's last month carries the amount and the others
        // zero; the twelve values follow three leading columns.
        if (codigo)
            for (const char *tipo : {"C", "E"}) {
                db::Params p = {num(codigo), text(QString::fromLatin1(tipo)), text(QStringLiteral("S"))};
                for (int mes = 1; mes <= 12; ++mes)
                    p.push_back(money(mes % 3 == 0 ? 2500000 / escala : 0));
                add("ANEXO_RGF_01_EXECUTADA",
                    "CODIGO, TIPO_ENTIDADE, LAYOUT_STN, MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12",
                    p);
            }
    }

    // RO's indemnity line is on (PARAMSTN.VERBAS), written once the rows exist.
    void verbasIndenizatoriasRO()
    {
        if (uf_ != Uf::RO)
            return;
        // Updates without a condition, since installation() wrote the table's single row.
        db::Database db;
        db.open(path_);
        db.execute(QStringLiteral("UPDATE PARAMSTN SET VERBAS = 'S'"));
    }

    // What the personnel-expenditure annex of 2018 to 2021 reads: personnel
    // commitments with their sub-elements on the executive, the legislative
    // and the pension fund (most liquidated in their month, some left partly
    // unliquidated or annulled), the previous year's unprocessed ones on a
    // remaining-payables line, the receipts of the income-tax withholding on
    // pay of both powers, and the consortium control accounts with balanced
    // movements. Later years keep today's data; written last, from a stream
    // of its own, so that the data drawn before stays as it was.
    // The previous year's database carries an excess of personnel expenditure
    // found in its third period, whose deadlines fall in the current year:
    // the executive's and the consolidated one, both awaiting them.
    void personnelTrajectory()
    {
        // Only the closed, previous year carries these rows; the current year's database reads
        // them from there.
        if (year_ >= currentYear_)
            return;
        const QString y = QString::number(year_ + 1);
        // Two period marks of the following year joined by a slash: for data of 2020 the text is
        // "12021/22021".
        const QString prazo = QStringLiteral("1") + y + QStringLiteral("/2") + y;
        const char *colunas = "QUAD, ANO, ENTIDADE, LAYOUT_STN, PRAZO, DTP_E, DTP_M, EXED, RM, DTP_L, PIB, SEMESTRAL";
        add("ANEXO_RGF_01_TRAJETORIA", colunas,
            {num(3), num(year_), text(QStringLiteral("E")), text(QStringLiteral("N")), text(prazo),
             text(QStringLiteral("55,5%")), text(QStringLiteral("54%")), text(QStringLiteral("1,5%")),
             text(QStringLiteral("0,5%")), text(QStringLiteral("55%")), text(QStringLiteral("N")),
             text(QStringLiteral("N"))});
        add("ANEXO_RGF_01_TRAJETORIA", colunas,
            {num(3), num(year_), text(QStringLiteral("C")), text(QStringLiteral("N")), text(prazo),
             text(QStringLiteral("61,2%")), text(QStringLiteral("60%")), text(QStringLiteral("1,2%")),
             text(QStringLiteral("0,4%")), text(QStringLiteral("60,8%")), text(QStringLiteral("N")),
             text(QStringLiteral("N"))});
    }

    void personnelAnnex()
    {
        // As in the other steps for these annexes, nothing is drawn or written outside 2018 to
        // 2021.
        if (!chart2018())
            return;
        Prng r = rng_.fork(97);
        // A unit whose court code is 05 (retirements paid by the city hall).
        add("TABORGAO", "PODER, ORGAO, NOME, EMPRESA", {num(2), text(QStringLiteral("12")), text(u("FUNDO DE APOSENTADORIAS")), num(1)});
        add("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME, CODTCE, EMPRESA",
            {text(codlo(2, QStringLiteral("12"), QStringLiteral("01"))), num(2), text(QStringLiteral("12")),
             text(QStringLiteral("01")), text(u("FUNDO DE APOSENTADORIAS E PENSÕES")), text(QStringLiteral("05")), num(1)});

        struct Elemento {
            const char *catec;
            const char *sub; // the sub-element's first group
            const char *nome;
        };
        // clang-format off
        static const Elemento elementos[] = {
            {"3.1.90.11.01", "01", "VENCIMENTOS E SALÁRIOS"},
            {"3.1.90.01.00", "00", "APOSENTADORIAS"},
            {"3.1.90.03.00", "00", "PENSÕES"},
            {"3.1.90.05.00", "01", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - ATIVO"},
            {"3.1.90.05.00", "02", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - INATIVO"},
            {"3.1.90.05.00", "03", "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - PENSIONISTAS"},
            {"3.1.90.08.00", "00", "OUTROS BENEFÍCIOS ASSISTENCIAIS"},
            {"3.1.90.11.07", "00", "ABONO DE PERMANÊNCIA"},
            {"3.1.90.11.48", "00", "LICENÇA-PRÊMIO INDENIZADA"},
            {"3.1.90.11.75", "00", "REPRESENTAÇÃO MENSAL"},
            {"3.1.90.13.02", "04", "INSS SOBRE SESSÃO EXTRAORDINÁRIA"},
            {"3.1.90.13.02", "05", "INSS SOBRE CONVOCAÇÃO EXTRAORDINÁRIA"},
            {"3.1.90.16.04", "00", "CONVOCAÇÃO EXTRAORDINÁRIA"},
            {"3.1.90.16.99", "01", "AJUDA DE CUSTO"},
            {"3.1.90.16.99", "02", "REMOÇÕES"},
            {"3.1.90.16.99", "03", "SESSÕES EXTRAORDINÁRIAS"},
            {"3.1.90.47.00", "00", "OBRIGAÇÕES TRIBUTÁRIAS E CONTRIBUTIVAS"},
            {"3.1.90.91.36", "00", "PRECATÓRIOS - PENSIONISTA CIVIL"},
            {"3.1.90.92.12", "00", "PENSIONISTA CIVIL"},
            {"3.1.90.92.25", "00", "ANUÊNIO - PENSIONISTA CIVIL"},
            {"3.1.90.94.00", "00", "INDENIZAÇÕES E RESTITUIÇÕES TRABALHISTAS"},
            {"3.1.91.13.03", "03", "CONTRIBUIÇÕES PATRONAIS PARA O RPPS - PENSIONISTA"},
            {"3.1.91.13.08", "00", "PLANO DE SEGURIDADE SOCIAL - ATIVO"},
            {"3.1.91.13.10", "00", "PLANO DE SEGURIDADE SOCIAL - INATIVO"},
            {"3.1.91.13.12", "00", "PLANO DE SEGURIDADE SOCIAL - PENSIONISTA"},
            {"3.1.91.13.15", "02", "MULTAS SOBRE A CONTRIBUIÇÃO PATRONAL"},
            {"3.1.91.13.17", "02", "JUROS SOBRE A CONTRIBUIÇÃO PATRONAL"},
            {"3.1.91.13.99", "01", "AMORTIZAÇÃO DO PASSIVO ATUARIAL"},
            {"3.1.71.70.00", "00", "RATEIO PELA PARTICIPAÇÃO EM CONSÓRCIO PÚBLICO"},
            {"3.1.90.91.01", "00", "PRECATÓRIOS - ATIVO CIVIL"},
            {"3.1.90.91.06", "00", "SENTENÇAS JUDICIAIS DE PEQUENO VALOR"},
        };
        // clang-format on
        std::set<QString> catecs;
        // Starts with the ".00" rows that classification() has already written, so the loop below
        // adds only codes it has not met.
        for (const auto &e : ref::elements())
            catecs.insert(u(e.code) + QStringLiteral(".00"));
        std::set<QString> subs;
        for (const Elemento &e : elementos) {
            const QString catec = QString::fromLatin1(e.catec);
            if (catecs.insert(catec).second)
                add("TABCATEC", "CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO",
                    catecRow(catec, u(e.nome), QStringLiteral("A")));
            const QString sub = QString::fromLatin1(e.sub) + QStringLiteral(".00.00");
            // Two levels of duplicates are filtered: 3.1.90.05.00 appears three times in the table
            // and gets one item row but three sub-item rows.
            if (subs.insert(catec + QLatin1Char('.') + sub).second)
                add("TABCATEC_SUB", "CATEC, SUBDESDOBRO, NOME, CATECSUB",
                    {text(catec), text(sub), text(u(e.nome)), text(catec + QLatin1Char('.') + sub)});
        }

        // One budget line per entity and paying unit.
        struct Linha {
            int ficha;
            int empresa;
            int poder;
            const char *orgao;
            const char *funcao;
            const char *fonte;
        };
        // The order matters, because linhaDe() picks by index: 0 city hall, 1 retirements, 2
        // chamber, 3 pension fund.
        static const Linha linhas[] = {
            {95001, 1, 2, "03", "04", "1.500.0000"}, // city hall, court code 01
            {95002, 1, 2, "12", "09", "1.410.0000"}, // retirements through court code 05
            {95003, 2, 1, "01", "01", "1.500.0000"}, // chamber
            {95004, 3, 3, "11", "09", "1.420.0000"}, // pension fund, court code 07
        };
        for (const Linha &l : linhas)
            add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
                          "FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, EXTRA, FONTE_STN",
                {num(l.ficha), num(l.empresa), num(l.poder), text(QString::fromLatin1(l.orgao)), text(QStringLiteral("01")),
                 text(codlo(l.poder, QString::fromLatin1(l.orgao), QStringLiteral("01"))), text(QString::fromLatin1(l.funcao)),
                 text(QStringLiteral("3")), text(QStringLiteral("1")), text(QStringLiteral("90")), text(QStringLiteral("11")),
                 text(QStringLiteral("0001")), text(QStringLiteral("001")), text(QStringLiteral("001")),
                 text(QStringLiteral("0000")), money(0), money(0), text(QStringLiteral("N")),
                 text(QString::fromLatin1(l.fonte))});
        // The previous year's unprocessed personnel commitments.
        const int restos = 95010;
        add("DESDIS", "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, DOTAC, ALTDO, "
                      "EXTRA, BALCO",
            {num(restos), num(1), num(2), text(QStringLiteral("03")), text(QStringLiteral("01")),
             text(codlo(2, QStringLiteral("03"), QStringLiteral("01"))), text(QStringLiteral("0001")),
             text(QStringLiteral("001")), text(QStringLiteral("001")), text(QStringLiteral("0000")), money(0), money(0),
             text(QStringLiteral("S")), text(QStringLiteral("3212100000000"))});

        int pkemp = 9000000;
        int nempg = 95000;
        int numliq = 950000;
        const Cents escala = conf_.amountDivisor;
        // Writes a commitment with any number of liquidations. The sum of the parts goes into the
        // commitment row, which therefore agrees with the DESSUB rows that follow. An annulment is
        // a positive amount in a column of the same row, not a row of its own. resto fills the
        // earlier-year columns.
        auto empenho = [&](int ficha, int empresa, const Elemento &e, const QDate &data, Cents valor, Cents anula,
                           const std::vector<std::pair<QDate, Cents>> &liquidacoes, const QString &codloAnt, bool resto) {
            Cents liquidado = 0;
            for (const auto &l : liquidacoes)
                liquidado += l.second;
            const int pk = ++pkemp;
            const QString catec = QString::fromLatin1(e.catec);
            add("DESPES",
                "PKEMP, NEMPG, EMPRESA, FICHA, DATAE, VADEM, TIPO, REFORCO, ANO_RESTO, CODLO_ANT, CATEC_ANT, CATEC, DESDOBRO, "
                "SUBDESDOBRO, VINGRUPO, VINCODIGO, PRODU, CATEC_STN, FONTE_STN, ANULA, SUBEMPENHADO",
                {num(pk), num(++nempg), num(empresa), num(ficha), day(data), money(valor), text(QStringLiteral("O")),
                 text(QStringLiteral("N")), resto ? text(QString::number(year_ - 1)) : kNull, textOrNull(codloAnt),
                 resto ? text(catec) : kNull, text(catec), text(catec.right(2)),
                 text(QString::fromLatin1(e.sub) + QStringLiteral(".00.00")), text(QStringLiteral("001")),
                 text(QStringLiteral("001")), text(u("FOLHA DE PAGAMENTO - ") + u(e.nome)), text(catec),
                 text(QStringLiteral("1.500.0000")), money(anula), money(liquidado)});
            int numsub = 0;
            for (const auto &[dia, v] : liquidacoes)
                add("DESSUB", "PKEMP, NUMSUB, NUMLIQ, DATAE, VALOR, VALOR_ANULADO, VENCIMENTO, PRODU",
                    {num(pk), num(++numsub), num(++numliq), day(dia), money(v), money(0), day(dia.addDays(5)),
                     text(u("LIQUIDAÇÃO DA FOLHA"))});
        };
        // Which entity and line each element is paid through.
        auto linhaDe = [&](std::size_t i, int mes) -> const Linha & {
            // Pay goes to the chamber in months 3, 6, 9 and 12 and to the city hall otherwise.
            // Retirements alternate between the second line in even months and the pension fund in
            // odd ones. Elements without a rule draw their line, so the number of draws depends on
            // the index.
            if (i == 0)
                return linhas[static_cast<std::size_t>(mes % 3 == 0 ? 2 : 0)]; // pay: the chamber now and then
            if (i == 1)
                return linhas[static_cast<std::size_t>(mes % 2 == 0 ? 1 : 3)]; // retirements: court codes 05 and 07
            if (i == 3) // the active staff's benefit: the chamber, the pension fund, the city hall
                return linhas[static_cast<std::size_t>(mes % 4 == 1 ? 2 : mes % 4 == 2 ? 3 : 0)];
            return linhas[static_cast<std::size_t>(r.below(4))];
        };
        // The demo municipality's payroll in the proportions of a real one of
        // its size: the month's amounts of each element (before a draw of 80
        // to 120 %), the chamber paid apart every month.
        const bool demo = size_ == Size::Demo;
        auto baseDemo = [](std::size_t i) -> Cents {
            switch (i) {
            case 0: return 33000000;  // the city hall's pay
            case 1: return 12000000;  // retirements
            case 2: return 4000000;   // pensions
            case 3: return 1000000;   // the active staff's benefit
            case 4:
            case 5: return 800000;
            default: return 500000;
            }
        };
        const Cents pagaCamaraDemo = 4000000;
        for (int mes = 1; mes <= 12; ++mes)
            for (std::size_t i = 0; i < std::size(elementos); ++i) {
                // Pay and retirements every month, the others now and then.
                if (i > 5 && !r.chance(35))
                    continue;
                const Linha &l = demo && i == 0 ? linhas[0] : linhaDe(i, mes);
                const QDate data(year_, mes, static_cast<int>(r.range(1, 10)));
                const Cents base = i == 0 ? 4000000000 : i <= 3 ? 800000000 : 60000000;
                // The demo uses its own monthly figures as they stand, without the size's divisor.
                // Other sizes scale a common base, 40,000,000.00 for pay, down by it.
                const Cents valor = demo ? baseDemo(i) * r.range(80, 120) / 100
                                         : std::max<Cents>(100, base * r.range(80, 120) / 100 / escala);
                const QDate pago(year_, mes, std::min(25, data.daysInMonth()));
                if (demo && i == 0) {
                    // The demo pays the chamber by an extra commitment each month, since its main
                    // pay is tied to the city hall's line above.
                    const Cents camara = pagaCamaraDemo * r.range(95, 105) / 100;
                    empenho(linhas[2].ficha, linhas[2].empresa, elementos[0], data, camara, 0, {{pago, camara}}, QString(),
                            false);
                }
                // Ten outcomes: 0 to 6 liquidate everything, 7 and 8 leave a part open, 9 annuls a
                // fifth.
                int sorte = static_cast<int>(r.below(10));
                // The demo leaves only pay partly unliquidated: an open commitment
                // of a deducted element would come off the month whole.
                if (demo && i != 0 && sorte >= 7 && sorte < 9)
                    sorte = 0;
                // The rest of a partly liquidated month is liquidated the next
                // month; December's stays an unprocessed payable.
                if (demo && i == 0 && sorte >= 7 && sorte < 9) {
                    // Seventy percent this month, the exact remainder next month: 33000001 splits
                    // into 23100000 and 9900001. Subtracting, not taking 30 percent, avoids a lost
                    // cent. December has no next month, so its rest stays open.
                    std::vector<std::pair<QDate, Cents>> liq = {{pago, valor * 70 / 100}};
                    if (mes < 12)
                        liq.push_back({QDate(year_, mes + 1, 15), valor - valor * 70 / 100});
                    empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, liq, QString(), false);
                    continue;
                }
                if (sorte < 7) {
                    empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, {{pago, valor}}, QString(), false);
                } else if (sorte < 9) {
                    // Left partly unliquidated: 70 % in the month, some more later.
                    std::vector<std::pair<QDate, Cents>> liq = {{pago, valor * 70 / 100}};
                    // Outside the demo's pay, about half of these get another tenth in the
                    // following month; at least a fifth remains unliquidated in any case.
                    if (mes < 12 && r.chance(50))
                        liq.push_back({QDate(year_, mes + 1, 15), valor * 10 / 100});
                    empenho(l.ficha, l.empresa, elementos[i], data, valor, 0, liq, QString(), false);
                } else {
                    // Partly annulled, the rest liquidated.
                    const Cents anula = valor * 20 / 100;
                    empenho(l.ficha, l.empresa, elementos[i], data, valor, anula, {{pago, valor - anula}}, QString(), false);
                }
            }
        // Unprocessed payables of the year before, some with their former unit.
        for (int k = 0; k < 12; ++k) {
            // The first four are retirements, so that this kind is certain to appear; the others
            // are drawn from the whole table.
            const std::size_t i = static_cast<std::size_t>(k < 4 ? 1 : r.below(static_cast<std::int64_t>(std::size(elementos))));
            const QDate data(year_ - 1, static_cast<int>(r.range(6, 12)), static_cast<int>(r.range(1, 28)));
            const Cents valor = demo ? 3000000 * r.range(50, 150) / 100
                                     : std::max<Cents>(100, 30000000 * r.range(50, 150) / 100 / escala);
            // Even rounds name unit 12/01 as the former unit, odd ones 03/01, although the line
            // itself belongs to 03/01. Reports that go by the former unit have to place the first
            // kind elsewhere.
            const QString ant = k % 2 == 0 ? codlo(2, QStringLiteral("12"), QStringLiteral("01"))
                                           : codlo(2, QStringLiteral("03"), QStringLiteral("01"));
            std::vector<std::pair<QDate, Cents>> liq;
            // About 60 in 100 are liquidated by half between January and May; the rest stay
            // unprocessed altogether.
            if (r.chance(60))
                liq.push_back({QDate(year_, static_cast<int>(r.range(1, 5)), 20), valor / 2});
            empenho(restos, 1, elementos[i], data, valor, 0, liq, ant, true);
        }

        // The income-tax withholding on pay of both powers, every month.
        const QString irrf = QStringLiteral("1113.03.1.1.01.00.00.00");
        int receit = 95000000;
        // Number 95501 is the city hall's record and 95502 the chamber's. pessoalEstados() points
        // to the first.
        for (const auto &[ficha, empresa] : std::vector<std::pair<int, int>>{{95501, 1}, {95502, 2}}) {
            add("RECDIS", "FICHA, EMPRESA, CODRE, FONCODIGO, FONRO, EXTRA, TOTOR",
                {num(ficha), num(empresa), text(irrf), text(QStringLiteral("0001")), text(QStringLiteral("0000")),
                 text(QStringLiteral("N")), money(0)});
            for (int mes = 1; mes <= 12; ++mes) {
                const QDate dia(year_, mes, 10);
                // The demo withholds what its payroll would.
                const Cents v = demo ? (empresa == 1 ? 12000000 : 400000) * r.range(90, 110) / 100
                                     : std::max<Cents>(100, (empresa == 1 ? 300000000 : 20000000) * r.range(90, 110) / 100 / escala);
                const int id = ++receit;
                add("RECEIT", "CODIGO, FICHA, DTREC, DTLAN, VAREC, ANULACAO, CONTA, HISTORICO, EMPRESA, NLANC",
                    {num(id), num(ficha), day(dia), day(dia), money(v), text(QStringLiteral("N")), kNull,
                     text(u("IRRF RETIDO NA FOLHA")), num(empresa), num(id)});
            }
        }

        // The consortium control accounts and their balanced movements.
        const QStringList contas = {"8532401010000", "8532401020000", "8532401030000", "8532402010000", "8532402020000",
                                    "8532402030000", "8532402040000", "8532402050000", "8532402060000"};
        const QString contrapartida = QStringLiteral("7532401000000");
        QStringList novas = contas;
        novas << contrapartida;
        for (const QString &conta : novas)
            for (int k = 1; k <= accountLevel(conta); ++k) {
                const QString codigo = accountAncestor(conta, k);
                // Only codes missing from the chart are added, headings included. The set is
                // updated on the way, so the accounts share their common headings.
                if (!chartCodes_.insert(codigo).second)
                    continue;
                const bool analitica = codigo == conta;
                db::Params row = {text(codigo), text(u("CONTROLE DA EXECUÇÃO DE CONSÓRCIO PÚBLICO")),
                                  text(analitica ? QStringLiteral("A") : QStringLiteral("S")), text(QStringLiteral("C")),
                                  text(codigo.startsWith(QLatin1Char('7')) ? QStringLiteral("D") : QStringLiteral("C")),
                                  kNull, num(accountLevel(codigo))};
                for (int n = 1; n <= 10; ++n)
                    row.push_back(text(accountAncestor(codigo, n)));
                add("CONPLA_TCE", "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, "
                                  "N8, N9, N10",
                    row);
            }
        int codigo = 95000000;
        for (int mes = 1; mes <= 12; ++mes)
            for (const QString &conta : contas) {
                // About 45 in 100 combinations of account and month have a movement; the others
                // stay at zero.
                if (!r.chance(45))
                    continue;
                const QDate dia(year_, mes, 28);
                const Cents v = std::max<Cents>(100, 5000000 * r.range(50, 150) / 100 / escala);
                // A reversal now and then: a debit on the consortium account.
                const bool estorno = r.chance(15);
                // The account and its counterpart are written as two rows with opposite sides, and
                // estorno swaps both. Normally the counterpart is debited and the consortium
                // account credited.
                for (const auto &[balco, debito] : {std::pair<QString, bool>{conta, estorno}, {contrapartida, !estorno}})
                    add("CONDIA_TCE", "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, EVENTO, DISCRI",
                        {num(++codigo), num(1), text(balco), day(dia), money(debito ? v : 0), money(debito ? 0 : v), num(10),
                         text(QStringLiteral("8.C.001")), text(u("EXECUÇÃO DO CONSÓRCIO PÚBLICO"))});
            }
    }

    // A chart account with the synthetic levels the chart lacks.
    void contaComNiveis(const QString &code, const QString &title, const char *isf)
    {
        // Walks from level 1 down to the account's own level, so headings come before the account.
        // Codes the chart already has are skipped, and a call for an existing account changes
        // nothing.
        for (int k = 1; k <= accountLevel(code); ++k) {
            const QString conta = k == accountLevel(code) ? code : accountAncestor(code, k);
            if (!chartCodes_.insert(conta).second)
                continue;
            // Only the account itself is analytic and takes the caller's title and mark; new
            // headings share a general title and have no mark.
            const bool analitica = conta == code;
            const QChar cls = conta.at(0);
            db::Params row = {text(conta), text(analitica ? title : u("GRUPO DE CONTAS")),
                              text(analitica ? QStringLiteral("A") : QStringLiteral("S")),
                              text(QStringLiteral("1234").contains(cls) ? QStringLiteral("P") : QStringLiteral("C")),
                              text(QStringLiteral("1357").contains(cls) ? QStringLiteral("D") : QStringLiteral("C")),
                              analitica && isf ? text(QString::fromLatin1(isf)) : kNull, num(accountLevel(conta))};
            for (int n = 1; n <= 10; ++n)
                row.push_back(text(accountAncestor(conta, n)));
            add("CONPLA_TCE",
                "BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, NIVEL, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10",
                row);
        }
    }

    // The demo's cash ends the year as a municipality's does, no source
    // below zero: the executive pays the chamber its monthly share and moves
    // free resources to the sources whose spending went beyond their
    // receipts.
    void financiaFontes()
    {
        const QString banco = QStringLiteral("1111102000000");
        const QString livre = QStringLiteral("0001");
        // Both maps are keyed by entity and resource: the cash balance and the sum of payments.
        // They are computed once from the events so far and not updated by the transfers added
        // below.
        std::map<std::pair<int, QString>, Cents> saldo, saidas;
        for (const Event &e : events_)
            for (const Posting &p : e.rows)
                if (p.balco == banco && !p.res.fon.isEmpty()) {
                    saldo[{e.ug, p.res.fon}] += p.debit - p.credit;
                    saidas[{e.ug, p.res.fon}] += p.credit;
                }
        // What a source needs: its shortfall and a tenth of its year's payments.
        auto falta = [&](int ug, const QString &fon) -> Cents {
            // A balance of -50000 with payments of 400000 needs 50000 plus a tenth, 40000, that is
            // 90000. A source at or above zero needs nothing. The result is cut to whole units of
            // currency.
            const Cents s = saldo[{ug, fon}];
            return s >= 0 ? 0 : (-s + saidas[{ug, fon}] / 10) / 100 * 100;
        };
        const QString concedido = QStringLiteral("3511202000000");
        const QString recebido = QStringLiteral("4511202000000");
        for (const auto &e : ref::entities()) {
            if (e.tipo != 2)
                continue;
            // A twelfth of the chamber's need, in whole units of currency; a need too small to
            // fill twelve such instalments gives 0 and no transfer.
            const Cents mensal = falta(e.code, livre) / 12 / 100 * 100;
            if (mensal <= 0)
                continue;
            // Called only when a transfer really follows, so the two accounts join the chart when
            // they are used.
            contaComNiveis(concedido, u("REPASSE CONCEDIDO"), nullptr);
            contaComNiveis(recebido, u("REPASSE RECEBIDO"), nullptr);
            for (int m = 1; m <= 12; ++m) {
                const QDate dia(year_, m, 5);
                const QString historico = u("REPASSE DO DUODÉCIMO À CÂMARA MUNICIPAL");
                // Each instalment is two events, one in each entity's books: the executive credits
                // its cash against the grant, the chamber debits its own against the receipt.
                newEvent(dia, 1, QStringLiteral("5.T.010"), historico).pair(concedido, banco, mensal, res(livre));
                newEvent(dia, e.code, QStringLiteral("5.T.020"), historico).pair(banco, recebido, mensal, res(livre));
            }
        }
        for (const auto &[chave, s] : saldo) {
            // Only the executive's tied sources are topped up. The free resource is the one that
            // pays, so it is left out.
            if (chave.first != 1 || chave.second == livre)
                continue;
            const Cents v = falta(chave.first, chave.second);
            if (v <= 0)
                continue;
            Event &ev = newEvent(QDate(year_, 12, 20), chave.first, QStringLiteral("5.T.030"),
                                 u("APORTE DE RECURSOS LIVRES À FONTE ") + chave.second);
            // Both rows lie on the same account and differ in their resource, which pair() cannot
            // express because it gives both sides one. Debit and credit are equal, so the
            // account's total does not change, only its split by source.
            ev.rows.push_back({banco, v, 0, res(chave.second)});
            ev.rows.push_back({banco, 0, v, res(livre)});
        }
    }

    void receiptEvent(const QDate &when, int empresa, const QString &account, int conta, Cents v, const Res &rs, int id)
    {
        // Three entries per receipt: cash against the revenue's account, the forecast still to be
        // collected against what was collected, and the control of available resources. A negative
        // amount, as for deductions and cancellations, reverses all three.
        Event &ev = newEvent(when, empresa, QStringLiteral("1.R.010"), u("ARRECADAÇÃO DE RECEITA ORÇAMENTÁRIA"));
        ev.ndoc = QString::number(id);
        ev.pair(bankAccount_.at(conta), account, v, rs);
        ev.pair(QStringLiteral("6211101000000"), QStringLiteral("6212101000000"), v, rs);
        ev.pair(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
    }

    // Opening balances on the first day; a closed year also gets its
    // closing entries on the last day.
    void openingAndClosing()
    {
        Prng r = rng_.fork(10);
        // One opening balance per bank account, up to 3,000,000.00, or 20,000,000.00 for entity 3.
        // It also enters the control accounts for available resources, as a receipt does.
        for (const auto &[key, conta] : bank_) {
            const Cents v = r.range(1000000, key.first == 3 ? 2000000000 : 300000000);
            Event &ev = newEvent(yearStart(), key.first, QStringLiteral("0.A.001"), u("SALDO DE ABERTURA DO EXERCÍCIO"));
            // Sorts the openings ahead of the other events of 1 January, even though they are
            // created after them.
            ev.ie = 1;
            const Res rs = res(key.second);
            ev.pair(bankAccount_.at(conta), QStringLiteral("2371102000000"), v, rs);
            ev.pair(QStringLiteral("7211101000000"), QStringLiteral("8211101000000"), v, rs);
        }
        // The current year stays open and gets no closing entries. Everything that is to be closed
        // must have its events by now, since the balances below are summed from them.
        if (year_ >= currentYear_)
            return;
        // Close the results (classes 3 and 4) into the year's surplus and the
        // budget controls (classes 5 and 6) against each other.
        std::map<std::pair<int, QString>, Cents> balance;
        for (const Event &e : events_)
            for (const Posting &p : e.rows)
                balance[{e.ug, p.balco}] += p.debit - p.credit;
        for (const auto &[key, b] : balance) {
            // An account that came back to zero needs no closing entry.
            if (!b)
                continue;
            const QChar cls = key.second.at(0);
            int ie = 0;
            QString against;
            if (cls == QLatin1Char('3') || cls == QLatin1Char('4')) {
                ie = 31;
                against = QStringLiteral("2371101000000");
            } else if (cls == QLatin1Char('5') || cls == QLatin1Char('6')) {
                // Class 5 closes against 6221101000000 and class 6 against 5221101000000. Those
                // two are left out as accounts to close, or they would be closed against each
                // other while still receiving the others' balances.
                ie = 32;
                against = cls == QLatin1Char('5') ? QStringLiteral("6221101000000") : QStringLiteral("5221101000000");
                if (key.second == QLatin1String("6221101000000") || key.second == QLatin1String("5221101000000"))
                    continue; // the counterparts themselves
            } else {
                continue;
            }
            Event &ev = newEvent(yearEnd(), key.first, QStringLiteral("9.E.0") + QString::number(ie), u("ENCERRAMENTO DO EXERCÍCIO"));
            ev.ie = ie;
            // A debit balance b is credited away from the account. A credit balance is negative
            // here, so pair() turns the entry round: revenue of -500 is debited with 500 and the
            // result credited.
            ev.pair(against, key.second, b);
        }
    }

    // The key of the document behind an event: the commitment, else the
    // document number; none for the entries that have neither. Drawn from
    // nothing random, so the streams stay as they were.
    static db::Value chave(const Event &e)
    {
        if (e.pkemp)
            return text(QStringLiteral("EMP") + QString::number(e.pkemp));
        return e.ndoc.isEmpty() ? kNull : text(e.anoDoc + QLatin1Char('/') + e.ndoc);
    }

    void journal()
    {
        // Runs before the sort, so the demo's transfers take their place by date among the other
        // events.
        if (size_ == Size::Demo)
            financiaFontes();
        // Date first, then the kind of entry, then the order of creation. The last key makes the
        // order of the journal fully determined, and the numbers assigned below depend on it.
        std::stable_sort(events_.begin(), events_.end(), [](const Event &a, const Event &b) {
            if (a.date != b.date)
                return a.date < b.date;
            if (a.ie != b.ie)
                return a.ie < b.ie;
            return a.order < b.order;
        });
        int codigo = 0;
        int seq = 0;
        for (const Event &e : events_) {
            if (e.rows.empty())
                continue;
            // Counts events, not rows: the rows of one event share this number while codigo goes
            // on for each row. Events without rows were skipped above, so the sequence has no
            // gaps.
            ++seq;
            for (const Posting &p : e.rows) {
                // Only cash, investments and the two control accounts for available resources keep
                // their resource. Expense, payable and budget accounts carry NULL there, although
                // the event knew the resource.
                const bool resourced = p.balco.startsWith(QLatin1String("111")) || p.balco.startsWith(QLatin1String("114")) ||
                                       p.balco.startsWith(QLatin1String("82111")) || p.balco.startsWith(QLatin1String("72111"));
                const bool withRes = resourced && !p.res.fon.isEmpty();
                add("CONDIA_TCE",
                    "CODIGO, UG, BALCO, DATAE, DEBIT, CREDI, IE, ISF, FONCODIGO, VINGRUPO, VINCODIGO, FONRO, SEQ_SAGRES, "
                    "EVENTO, ANO_DOC, NDOC, DISCRI, PKEMP, CHAVE",
                    {num(++codigo), num(e.ug), text(p.balco), day(e.date), money(p.debit), money(p.credit), num(e.ie), kNull,
                     withRes ? text(p.res.fon) : kNull, withRes ? text(p.res.vingrupo) : kNull,
                     withRes ? text(p.res.vincodigo) : kNull, withRes ? text(p.res.fonro) : kNull, num(seq), text(e.evento),
                     textOrNull(e.anoDoc), textOrNull(e.ndoc), textOrNull(e.discri), e.pkemp ? num(e.pkemp) : kNull,
                     chave(e)});
            }
        }
    }

    // The supplementary register: per entity the persons responsible, the
    // accountant and the mayor of the fixed suppliers, the others drawn from
    // the register; the main entity has a long observation. Written last so
    // that the data drawn before stays as it was.
    // The module's own code tables of the main entity, as loaded from the
    // previous December's PAD files: last year's organs, units, functions,
    // subfunctions, programmes, projects and expense items (a random part of
    // each), plus an organ and a project that the suite no longer has.
    void moduleCodeTables()
    {
        // The rows describe the year before, as if loaded from that year's files, which is why ano
        // is one less than the year of the database.
        Prng r = rng_.fork(61);
        const int ano = year_ - 1;
        const QString tipo = QStringLiteral("E");
        const int empresa = 1;
        // Leaves out about a quarter of the entries, so that the comparison with the suite's
        // tables finds some missing; the two obsolete entries below give it some in excess.
        auto some = [&r]() { return r.below(4) != 0; }; // about three in four
        auto digits = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))); };
        QString cnpj;
        for (const auto &e : ref::entities())
            if (e.code == empresa)
                cnpj = digits(u(e.cgc));
        std::set<QString> organs;
        for (const auto &o : ref::organs()) {
            if (o.entity != empresa)
                continue;
            // Takes the last two characters of the organ code, and the set writes each organ once
            // although the list has one entry per unit.
            const QString orgao = u(o.orgao).right(2);
            if (organs.insert(orgao).second)
                add("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
                    {num(ano), text(orgao), text(u(o.name)), text(tipo), num(empresa)});
            if (some())
                add("QORVA_UNIORCAM",
                    "UNIANO, UNICOD, UNICODORC, UNINOME, UNIINDENT, UNICNPJ, UNITIPO, UNICODENTGRP",
                    {num(ano), text(orgao), text(u(o.unidade)), text(u(o.unitName)), text(u(o.codtce)), text(cnpj),
                     text(tipo), num(empresa)});
        }
        add("QORVA_ORGAO", "ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP",
            {num(ano), text(QStringLiteral("99")), text(u("SECRETARIA EXTRAORDINÁRIA DE OBRAS (EXTINTA)")), text(tipo),
             num(empresa)});
        for (const auto &f : ref::functions())
            if (some())
                add("QORVA_FUNCAO", "FUNCANO, FUNCCOD, FUNCNOME, FUNCTIPO, FUNCCODENTGRP",
                    {num(ano), text(u(f.code)), text(u(f.name)), text(tipo), num(empresa)});
        for (const auto &sf : ref::subfunctions())
            if (some())
                add("QORVA_SUBFUNCAO", "SUBFUNCANO, SUBFUNCCOD, SUBFUNCNOME, SUBFUNCTIPO, SUBFUNCENTGRP",
                    {num(ano), text(u(sf.code).mid(3)), text(u(sf.name)), text(tipo), num(empresa)});
        for (const auto &p : ref::programmes())
            if (some())
                add("QORVA_PROGRAMA", "PROGANO, PROGCOD, PROGNOME, PROGTIPO, PROGCODENTGRP",
                    {num(ano), text(u(p.code)), text(u(p.name)), text(tipo), num(empresa)});
        for (const auto &p : ref::projects())
            if (some())
                add("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
                    {num(ano), text(QStringLiteral("0") + u(p.code)), text(u(p.name)),
                     text(u(p.code) == QLatin1String("0002") ? QStringLiteral("01") : QStringLiteral("02")),
                     text(tipo), num(empresa)});
        add("QORVA_PROJATIV", "PROJANO, PROJCOD, PROJNOME, PROJINDENT, PROJTIPO, PROJCODENTGRP",
            {num(ano), text(QStringLiteral("01999")), text(u("REFORMA DO ANTIGO MERCADO PÚBLICO")),
             text(QStringLiteral("02")), text(tipo), num(empresa)});
        for (const auto &e : ref::elements()) {
            if (!some())
                continue;
            // "0" and the fourteen digits of the item at its own breakdown.
            const QString code = QStringLiteral("0") + digits(u(e.code)) + QStringLiteral("00000000");
            add("QORVA_RUBRICA", "RUBRANO, RUBRCOD, RUBRNOME, RUBRTPNIVEL, RUBRNUMNIVEL, RUBRTIPO, RUBRCODENTGRP",
                {num(ano), text(code.left(15)), text(u(e.name).left(110)), text(QStringLiteral("S")),
                 text(QStringLiteral("05")), text(tipo), num(empresa)});
        }
    }

    void supplementaryRegister()
    {
        Prng r = rng_.fork(41);
        // Draws a supplier code from a list. The lists are not empty, since suppliers() puts a
        // substitute into an empty one.
        auto any = [&r](const std::vector<int> &v) {
            return num(v[static_cast<std::size_t>(r.below(static_cast<std::int64_t>(v.size())))]);
        };
        const int mayor = accountant_ + 1;
        int seq = 0;
        // The main entity names the mayor twice and draws fewer persons than the others, which
        // take drawn persons there. The accountant is the same for all.
        for (const auto &e : ref::entities()) {
            const bool main = e.code == 1;
            add("QORVA_CADASTRO",
                "SEQUENCIA, EMPRESA, CODIF_RESPENTE, CODIF_RESPENTE_EPOCA, CODIF_EMPRESA_PREST, CODIF_RESPEMP_PREST, "
                "CODIF_RESPGERADADOS, CODIF_CONTABILISTA, CODIF_CONTRINT, CRC_CONTABILISTA, OBS, OBS30",
                {num(++seq), num(e.code), main ? num(mayor) : any(persons_), main ? num(mayor) : any(persons_),
                 any(companies_), any(persons_), any(persons_), num(accountant_), any(persons_),
                 text(QString::fromLatin1(kAccountantCrc)),
                 main ? text(u("Os dados referem-se à execução orçamentária e financeira do município, "
                               "consolidados a partir dos registros contábeis do exercício."))
                      : kNull,
                 text(main ? u("DADOS DO EXERCÍCIO") : u("SEM OBSERVAÇÕES"))});
        }
    }

    // Procurements as the LicitaCon export reads them: modality, object,
    // criterion, dates, amounts, legal basis, commissions, items with and
    // without lote, winners with their court document numbers, and events
    // with documents (some closing). Kept apart from the procurements drawn
    // before (numbers from 5001) and written last, so that the data drawn
    // before stays as it was.
    void licitaconProcurements()
    {
        Prng r = rng_.fork(43);
        // The court's document number is the tax number without punctuation, and the winners need
        // both forms.
        auto onlyDigits = [](const QString &s) {
            QString d;
            for (QChar c : s)
                if (c.isDigit())
                    d += c;
            return d;
        };
        // A large municipality runs some three thousand procurements a year.
        const int n = size_ == Size::Tiny ? 6 : size_ == Size::Demo ? 30 : 3000 * scale_;
        const QString yy = QString::number(year_).right(2);

        // Winners and the managing body of a price registration, with their court document number.
        static const char *firms[] = {"DISTRIBUIDORA %1 DE ALIMENTOS LTDA", "CONSTRUTORA %1 S.A.",
                                      "%1 COMÉRCIO DE MATERIAIS ESCOLARES LTDA", "%1 ENGENHARIA LTDA",
                                      "PANIFICADORA %1 ME", "%1 SERVIÇOS DE LIMPEZA EIRELI"};
        // Six firms with codes 80001 to 80006, above the ordinary suppliers. commissionDocuments()
        // later completes their contact details by this range of codes.
        std::vector<int> winners;
        for (int i = 0; i < 6; ++i) {
            const int codif = 80001 + i;
            const QString doc = makeCnpj(r);
            QString name = u(firms[i]);
            name.replace(QStringLiteral("%1"), u(r.pick(ref::surnames())));
            add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO",
                {num(codif), text(name.left(80)), text(doc), text(QStringLiteral("01")), text(QStringLiteral("RS")),
                 text(u("PORTO ALEGRE")), text(onlyDigits(doc)), text(QStringLiteral("N"))});
            winners.push_back(codif);
        }
        const int managingBody = 80010;
        const QString managingDoc = makeCnpj(r);
        add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO",
            {num(managingBody), text(u("CONSÓRCIO INTERMUNICIPAL DE SAÚDE DO LITORAL NORTE")), text(managingDoc),
             text(QStringLiteral("01")), text(QStringLiteral("RS")), text(u("OSÓRIO")), text(onlyDigits(managingDoc))});

        // The permanent commission and the auctioneer's team.
        add("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
            {num(501), day(QDate(year_, 1, 2)), text(QStringLiteral("15/") + QString::number(year_)), text(QStringLiteral("P"))});
        add("COMISSAO", "CODCOMISS, DATA, PORTARIA, TIPO",
            {num(502), day(QDate(year_, 1, 2)), text(QStringLiteral("16/") + QString::number(year_)), text(QStringLiteral("G"))});

        struct Kind {
            int especie;
            const char *criterion; // null: none typed
            bool works;
        };
        // Drawn evenly over fourteen entries, so repetition is weight: kind 8 comes up in three of
        // fourteen, kind 10 in two. A null criterion leaves the column empty and also means that
        // the procurement is not judged by a global price.
        static const Kind kinds[] = {
            {8, "MENOR PRECO UNITARIO", false}, {8, "MENOR PRECO GLOBAL", false}, {8, "MAIOR DESCONTO", false},
            {9, "MENOR PRECO UNITARIO", false}, {10, nullptr, false}, {10, nullptr, false}, {11, nullptr, false},
            {2, "MENOR PRECO GLOBAL", true}, {4, "MENOR PRECO GLOBAL", false}, {1, "TECNICA E PRECO", false},
            {13, nullptr, false}, {5, nullptr, false}, {12, "MENOR PRECO GLOBAL", true}, {15, "MENOR PRECO UNITARIO", true}};
        static const char *objects[] = {
            "AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
            "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE PARA AS SECRETARIAS MUNICIPAIS",
            "CONTRATAÇÃO DE EMPRESA PARA COLETA E TRANSPORTE DE RESÍDUOS SÓLIDOS",
            "AQUISIÇÃO DE MEDICAMENTOS PARA A FARMÁCIA BÁSICA MUNICIPAL",
            "LOCAÇÃO DE MÁQUINAS PARA A MANUTENÇÃO DE ESTRADAS VICINAIS",
            "AQUISIÇÃO DE COMBUSTÍVEIS PARA A FROTA MUNICIPAL"};
        static const char *works[] = {"PAVIMENTAÇÃO ASFÁLTICA DA RUA DOS AÇORIANOS",
                                      "CONSTRUÇÃO DA ESCOLA MUNICIPAL DE EDUCAÇÃO INFANTIL",
                                      "REFORMA E AMPLIAÇÃO DA UNIDADE BÁSICA DE SAÚDE"};
        static const char *directBases[] = {"A24II(Art. 24, inc. II, da Lei nº 8.666/93)",
                                            "A24I(Art. 24, inc. I, da Lei nº 8.666/93)",
                                            "A24IV(Art. 24, inc. IV, da Lei nº 8.666/93)"};
        int codevento = 7000000;
        for (int i = 1; i <= n; ++i) {
            const Kind &k = kinds[r.below(static_cast<std::int64_t>(std::size(kinds)))];
            // i is the common thread: NUMLIC is licBase_ + i, the send row nlicBase_ + i, and the
            // entity follows from i modulo 6. licitaconContractItems() works back from the number
            // to i, so these rules must stay alike in both places.
            const int numlic = licBase_ + i;
            const int empresa = i % 6 == 0 ? 2 : 1;
            const QString proclic = pad(i, 6) + QLatin1Char('/') + yy;
            // Only kinds marked as works can be works, and then in about 70 of 100 cases. The
            // choice affects object, amounts and, further on, the products and surcharges of the
            // items.
            const bool obra = k.works && r.chance(70);
            const QDate datae = randomDate(r, year_, static_cast<int>(r.range(1, 10)));
            const QDateTime opening(datae.addDays(r.range(8, 20)), QTime(9, 0));
            // One in five is still open, and the lote and item files then send
            // its items without a winner, a finding of theirs; the demo's
            // procurements of the year are all judged.
            const bool awarded = r.chance(80) || size_ == Size::Demo;
            // The dates follow one another: opening 8 to 20 days after the notice, award 3 to 12
            // days later, homologation another 1 to 5. With notices up to October, the latest
            // homologation falls on 7 December, within the year.
            const QDate adj = opening.date().addDays(r.range(3, 12));
            const QDate hom = adj.addDays(r.range(1, 5));
            const Cents valor = r.range(800000, obra ? 90000000 : 20000000);
            // Up to 15 percent below the estimate. It is computed for open procurements too, so
            // the draws do not depend on the outcome, but stored only when awarded.
            const Cents homologated = valor - valor * r.range(0, 15) / 100;
            QString base;
            if (k.especie == 10 || k.especie == 11)
                base = k.especie == 10 ? u(directBases[r.below(3)]) : u("A25I(Art. 25, \"inc. I\", da Lei nº 8.666/93)");
            else if (k.especie == 5)
                base = u("Chamada Publica - Lei Federal 11.947/2009");
            // Adhesion to another body's price registration. The columns about the managing body,
            // its process and its record are filled for this kind alone.
            const bool rpo = k.especie == 13;
            QString execucao;
            if (obra)
                execucao = k.especie == 12 ? u("C - Contratação integrada")
                                           : u(r.chance(50) ? "G - Empreitada por preço global" : "U - Empreitada por preço unitário");
            const char *micro[] = {"0", "1", "2"};
            add("CADLIC",
                "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, DISCR, DISCR7, DATAE, DTREAL, VALOR, "
                "VALOR1, ESPECIETCE, ESPECIETCE_NRO, OBRA, DTENV, DTADJ, DTHOM, MICROEMPRESA, ARTIGO_INCISO, "
                "EXECUCAO_OBRA, GARANTIA_PERC_VALOR_TCE, ORCAMENTO_SIGILOSO, MULT_ENTIDADE, CODIF_ORGAO_CARONA, "
                "PROCLIC_ORGAO_CARONA, ANO_ORGAO_CARONA, CONTROLE_ATA_ORGAO_CARONA, DT_ATA_ORGAO_CARONA, "
                "DTAUTORIZA_CARONA_RP, COMP",
                {num(numlic), text(QString::number(i)), num(year_), text(rpo ? QStringLiteral("S") : QStringLiteral("N")),
                 text(u(obra ? works[r.below(3)] : objects[r.below(6)])), num(empresa), text(proclic),
                 text(u(obra ? works[r.below(3)] : objects[r.below(6)])), k.criterion ? text(QString::fromLatin1(k.criterion)) : kNull,
                 day(datae), opening, money(valor), awarded ? money(homologated) : kNull, num(k.especie),
                 obra ? num(6) : (r.chance(60) ? num(r.chance(50) ? 3 : 2) : kNull), text(obra ? QStringLiteral("S") : QStringLiteral("N")),
                 k.especie == 5 ? day(datae.addDays(5)) : kNull, awarded ? day(adj) : kNull, awarded ? day(hom) : kNull,
                 text(QString::fromLatin1(micro[r.below(3)])), textOrNull(base), textOrNull(execucao),
                 k.especie == 12 && obra ? money(500) : kNull,
                 text(k.especie == 12 && r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")),
                 rpo ? text(r.chance(50) ? QStringLiteral("S") : QStringLiteral("N")) : kNull,
                 rpo ? num(managingBody) : kNull, rpo ? text(pad(r.range(1, 90), 3) + QLatin1Char('/') + QString::number(year_ - 1)) : kNull,
                 rpo ? num(year_ - 1) : kNull, rpo ? text(QStringLiteral("ATA ") + QString::number(r.range(1, 40))) : kNull,
                 rpo ? day(QDate(year_ - 1, 11, 20)) : kNull, rpo ? db::Value(QDateTime(datae.addDays(-3), QTime(0, 0))) : kNull,
                 text(awarded ? QStringLiteral("3") : QStringLiteral("1"))});
            // The second number, from nlicBase_, is the one events and contracts refer to, while
            // items, bidders and commissions use NUMLIC. This row joins the two.
            add("CADLICITACAO", "NLICITACAO, NUMLIC, ESPECIETCE, EMPRESA, PROCLIC",
                {num(nlicBase_ + i), num(numlic), num(k.especie), num(empresa), text(proclic)});
            // Direct contracting and adhesions have no commission; auctions are judged by the auctioneer's team.
            if (k.especie != 10 && k.especie != 11 && !rpo) {
                // Kinds 8 and 9 are auctions and go to team 502, the others to commission 501.
                // About 15 in 100 auctions name both.
                const bool auction = k.especie == 8 || k.especie == 9;
                add("LICITCOMISS", "NUMLIC, CODCOMISS", {num(numlic), num(auction ? 502 : 501)});
                if (auction && r.chance(15))
                    add("LICITCOMISS", "NUMLIC, CODCOMISS", {num(numlic), num(501)});
            }
            // Items: a global price judged by lote, or with an item outside the lotes.
            const bool global = k.criterion && QByteArray(k.criterion).contains("GLOBAL");
            const int items = static_cast<int>(r.range(1, 4));
            // Decides whether the last item stays outside the lote. Without a global price no item
            // is in a lote. With one, three items and the draw in favour, items 1 and 2 are in it
            // and item 3 is not; with a single item there is then no lote at all.
            const bool looseItem = !global || r.chance(40);
            for (int it = 1; it <= items; ++it)
                purchase_.items.push_back({numlic, it, global && !(looseItem && it == items), global, obra});
            if (awarded) {
                // One firm wins all items of a procurement. A second, drawn per item, is recorded
                // as loser with 0 in the last field unless it is the winner itself.
                const int w = winners[r.below(static_cast<std::int64_t>(winners.size()))];
                for (int it = 1; it <= items; ++it) {
                    purchase_.finals.push_back({numlic, w, it, 1});
                    const int loser = winners[r.below(static_cast<std::int64_t>(winners.size()))];
                    if (loser != w)
                        purchase_.finals.push_back({numlic, loser, it, 0});
                }
            }
            // Events: the notice, the award, and for some the closing.
            auto event = [&](int seq, const char *fase, const char *evento, const char *doc, const QDate &when) {
                add("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
                    {num(++codevento), text(QStringLiteral("L")), num(nlicBase_ + i), doc ? text(QLatin1String(doc)) : kNull,
                     text(QLatin1String(fase)), text(QLatin1String(evento)), day(when), num(seq)});
            };
            // Published the day after the notice. The homologation and, in about 30 of 100 cases,
            // the closing follow only for awarded procurements; the closing has no document, so it
            // gets no attachment later.
            event(1, "INT", "PUB", "EDI", datae.addDays(1));
            if (awarded) {
                event(2, "ADH", "HOM", "HOM", hom);
                if (r.chance(30))
                    event(3, "ADH", "EFC", nullptr, hom.addDays(r.range(5, 30)));
            }
        }
    }

    // Procurements and contracts sent to the court by earlier runs (listed,
    // searched and unlocked in the sent-items window) and the suite's units
    // of measure, some already tied to the court's codes. Written last so
    // that the data drawn before stays as it was.
    void licitaconSentItemsAndUnits()
    {
        Prng r = rng_.fork(45);
        static const struct {
            const char *sigla, *descricao, *tce;
        } units[] = {{"UND", "UNIDADE", "UN"},      {"KG", "QUILOGRAMA", "KG"},  {"CX", "CAIXA", "CX"},
                     {"PCT", "PACOTE", nullptr},     {"LT", "LITRO", "L"},        {"MT", "METRO", nullptr},
                     {"M2", "METRO QUADRADO", "M2"}, {"FR", "FRASCO", nullptr},   {"RESMA", "RESMA", nullptr},
                     {"GL", "GALÃO", nullptr},       {"HR", "HORA", "H"},         {"SV", "SERVIÇO", nullptr},
                     {"DZ", "DÚZIA", nullptr},       {"TON", "TONELADA", "T"},    {"CJ", "CONJUNTO", nullptr}};
        // A unit without a court code is stored with NULL, which leaves it to be matched.
        for (const auto &un : units)
            add("CADUNIMEDIDA", "SIGLA, DESCRICAO, SIGLA_TCE",
                {text(QString::fromLatin1(un.sigla)), text(u(un.descricao)),
                 un.tce ? text(QString::fromLatin1(un.tce)) : kNull});

        const int n = size_ == Size::Tiny ? 3 : size_ == Size::Large ? 60 : 12;
        const QString yy = QString::number(year_ - 1).right(2);
        static const struct {
            const char *modlic, *discr7;
        } kinds[] = {{"PE01", "Menor preço por item"}, {"PE01", "Menor preço global"}, {"DIS1", "Menor preço por item"},
                     {"TOM3", "Menor preço global"},   {"CON7", "Menor preço global"}, {"PP01", "Menor preço por item"}};
        static const char *objects[] = {"AQUISIÇÃO DE GÊNEROS ALIMENTÍCIOS PARA A MERENDA ESCOLAR",
                                        "CONTRATAÇÃO DE EMPRESA PARA PAVIMENTAÇÃO DE VIAS URBANAS",
                                        "AQUISIÇÃO DE MATERIAL DE EXPEDIENTE", "LOCAÇÃO DE VEÍCULOS PARA A SAÚDE",
                                        "SERVIÇOS DE MANUTENÇÃO DA ILUMINAÇÃO PÚBLICA"};
        int codevento = 7900000;
        for (int i = 1; i <= n; ++i) {
            const auto &k = kinds[r.below(6)];
            // Numbers from 8001 and 18001 lie above those of the 6 or 30 new procurements of the
            // small sizes and below the large size's bases, so the sets stay apart.
            const int numlic = 8000 + i;
            const int nlicitacao = 18000 + i;
            const int empresa = i % 5 == 0 ? 2 : 1;
            const QString proclic = pad(900 + i, 6) + QLatin1Char('/') + yy;
            const QDate datae = randomDate(r, year_ - 1, static_cast<int>(r.range(2, 9)));
            const QDate closed = datae.addDays(r.range(30, 90));
            const QDate sent = closed.addDays(r.range(5, 40));
            // Out of ten, seven are status 3, and one each 4, 6 and 7. The event written below
            // follows the same status, so the two mappings must agree.
            const int roll = static_cast<int>(r.below(10));
            const char *comp = roll < 7 ? "3" : roll == 7 ? "4" : roll == 8 ? "6" : "7";
            const Cents valor = r.range(1000000, 40000000);
            const bool rp = r.chance(25);
            add("CADLIC",
                "NUMLIC, NUMPRO, ANO, REGISTROPRECO, OBJETO, EMPRESA, PROCLIC, PROCESSO, PROCESSO_ANO, LICIT, DISCR, "
                "DISCR7, DATAE, HORABE, DTENC, HORENC, DTREAL, HORREAL, COMP, MODLIC, CHAMADAPUB, CARONA, LIBERACOMPRA, "
                "VALOR, VALOR1, ENVIOTCE, DTENVIO_TCE",
                {num(numlic), text(QString::number(900 + i)), num(year_ - 1), text(rp ? QStringLiteral("S") : QStringLiteral("N")),
                 text(u(objects[r.below(5)])), num(empresa), text(proclic), text(QString::number(r.range(100, 999))),
                 text(QString::number(year_ - 1)), text(QString::fromLatin1(k.modlic)), text(u(objects[r.below(5)])),
                 text(u(k.discr7)), day(datae), text(QStringLiteral("09:00")), day(closed), text(QStringLiteral("17:00")),
                 QDateTime(datae.addDays(10), QTime(9, 0)), text(QStringLiteral("09:00")), text(QLatin1String(comp)),
                 text(QString::fromLatin1(k.modlic)), text(QStringLiteral("N")), text(QStringLiteral("N")),
                 text(QStringLiteral("S")), money(valor), money(valor - valor * r.range(0, 12) / 100),
                 text(QStringLiteral("S")), day(sent)});
            add("CADLICITACAO", "NLICITACAO, NUMLIC, EMPRESA, PROCLIC, CADLIC, ENVIOU_TCE, DTENVIO_TCE",
                {num(nlicitacao), num(numlic), num(empresa), text(proclic), text(QStringLiteral("S")),
                 text(QStringLiteral("S")), day(sent)});
            // Price registrations get a validity of one year from the closing date.
            if (rp)
                add("REGPRECO", "CODIGO, NUMLIC, DTPRAZO, ULTIMA",
                    {num(numlic), num(numlic), QDateTime(closed.addYears(1), QTime(0, 0)), text(QStringLiteral("S"))});
            add("QORVA_EVENTO", "CODEVENTO, TIPO, NUMLIC, TIPO_EVENTO, DT_EVENTO",
                {num(++codevento), text(QStringLiteral("L")), num(nlicitacao),
                 text(QLatin1String(comp[0] == '3' ? "ENC" : comp[0] == '4' ? "ANO" : comp[0] == '6' ? "EFC" : "REO")),
                 day(closed)});
            // Only procurements with status 3 can lead to a contract, and about 60 in 100 of these
            // do.
            if (comp[0] != '3' || r.chance(40))
                continue;
            // The contract signed after it, sent with it.
            const QString codigo = pad(800 + i, 4) + QLatin1Char('/') + yy;
            const Cents valcon = valor - valor * r.range(0, 12) / 100;
            // The five figures are drawn as parts of one another so that no balance turns
            // negative. Of 100000, say 40000 were committed before and half the rest, 30000, now;
            // 32000 and 15000 of these were liquidated. That leaves 30000 to commit and 23000 to
            // liquidate.
            const Cents empenhadoAnt = valcon * r.range(20, 60) / 100;
            const Cents empenhado = (valcon - empenhadoAnt) * r.range(0, 80) / 100;
            const Cents liquidadoAnt = empenhadoAnt * r.range(60, 100) / 100;
            const Cents liquidado = empenhado * r.range(0, 100) / 100;
            add("CONTRATOS",
                "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, OBJETO, EMPRESA, ENVIOU_TCE, DTENVIO_TCE, PROCLIC, "
                "VALCON, ADITADO, EMPENHADO, EMPENHADOANT, LIQUIDADO, LIQUIDADOANT, SALDOEMPENHAR, SALDOLIQUIDAR",
                {text(codigo), text(QString::number(800 + i) + QLatin1Char('/') + QString::number(year_ - 1)),
                 text(QString::number(year_ - 1)), text(QStringLiteral("C")), day(closed.addDays(3)), money(valcon),
                 text(u(objects[r.below(5)])), num(empresa), text(QStringLiteral("S")), day(sent), text(proclic),
                 money(valcon), money(0), money(empenhado), money(empenhadoAnt), money(liquidado), money(liquidadoAnt),
                 money(valcon - empenhado - empenhadoAnt), money(empenhado + empenhadoAnt - liquidado - liquidadoAnt)});
            add("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_EVENTO, DT_EVENTO",
                {num(++codevento), text(QStringLiteral("C")), text(codigo), text(QStringLiteral("CON")), day(closed.addDays(3))});
        }
    }

    // The items of the LicitaCon procurements as the lote and item files read
    // them: products with their units, estimated quantities and values, lote
    // descriptions, the bidding session with its bidders, the award status
    // per item, per lote or for the whole procurement, and the final prices.
    void licitaconLotesAndItems()
    {
        Prng r = rng_.fork(47);
        static const struct {
            const char *cadpro, *disc, *unid, *tipo;
        } products[] = {{"10.001", "ARROZ BRANCO TIPO 1 PACOTE 5 KG", "PCT", "M"},
                        {"10.002", "FEIJÃO PRETO TIPO 1", "KG", "M"},
                        {"20.001", "PAPEL A4 75 G/M2", "RESMA", "M"},
                        {"20.002", "CANETA ESFEROGRÁFICA AZUL", "CX", "M"},
                        {"30.001", "ÓLEO DIESEL S10", "LT", "M"},
                        {"40.001", "SERVIÇO DE COLETA DE RESÍDUOS", "SV", "S"},
                        {"50.001", "CONCRETO BETUMINOSO USINADO A QUENTE", "TON", "M"},
                        {"50.002", "MÃO DE OBRA DE PAVIMENTAÇÃO", "HR", "S"}};
        for (const auto &p : products)
            add("CADEST", "CADPRO, DISC1, UNID1, TIPOPRO",
                {text(QString::fromLatin1(p.cadpro)), text(u(p.disc)), text(QString::fromLatin1(p.unid)),
                 text(QString::fromLatin1(p.tipo))});

        // The three maps are filled while the items are written and read again for the final
        // prices, where global procurements use the total and the others the item's value and
        // quantity.
        std::map<int, Cents> totals;                 // numlic -> estimated total
        std::map<std::pair<int, int>, Cents> byItem; // (numlic, item) -> estimated total
        std::map<std::pair<int, int>, qint64> quantity;
        std::set<int> lotes;
        for (const PurchaseItem &it : purchase_.items) {
            // The last two products belong to works, the first six to purchases. The table's order
            // is therefore fixed by this index.
            const auto &p = products[it.works ? 6 + r.below(2) : r.below(6)];
            const qint64 quant = r.range(1, 500);
            // Prices are cents per unit: up to 9,000.00 for works and 200.00 for goods. The total
            // is quantity times price without rounding, so the row is consistent in itself.
            const Cents unit = r.range(150, it.works ? 900000 : 20000);
            const Cents total = quant * unit;
            totals[it.numlic] += total;
            byItem[{it.numlic, it.item}] = total;
            quantity[{it.numlic, it.item}] = quant;
            add("CADPROLIC", "NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, VATOMED1, PERC_BDI, PERC_ENCSOC",
                {num(it.numlic), num(it.item), it.inLote ? text(QStringLiteral("1")) : kNull,
                 text(QString::fromLatin1(p.cadpro)), Decimal::fromInt(quant), money(unit), money(total),
                 it.works ? money(r.range(1800, 2800)) : kNull, it.works ? money(r.range(6000, 9000)) : kNull});
            add("CADPROLIC_DETALHE", "NUMLIC, ITEM_CADPROLIC", {num(it.numlic), num(it.item)});
            // The lote row is written with the first item found in it and takes that item's
            // product as description; further items of the same procurement find the number in the
            // set.
            if (it.inLote && lotes.insert(it.numlic).second)
                add("CADLOTELIC", "NUMLIC, LOTELIC, DESCR",
                    {num(it.numlic), text(QStringLiteral("1")), text(u("LOTE ÚNICO - ") + u(p.disc))});
        }
        // One session per procurement; a global one has one status row (by
        // lote when every item is in the lote), the others one per item.
        std::set<int> seen, bidders, outsideLote, globalPurchase;
        // A pass of its own, because the status row written at item 1 depends on whether any later
        // item lies outside the lote.
        for (const PurchaseItem &it : purchase_.items) {
            if (!it.inLote)
                outsideLote.insert(it.numlic);
            if (it.global)
                globalPurchase.insert(it.numlic);
        }
        for (const PurchaseItem &it : purchase_.items) {
            if (seen.insert(it.numlic).second)
                add("CADLIC_SESSAO", "NUMLIC, SESSAO", {num(it.numlic), num(1)});
            // Judged by item: one status row each. A global procurement writes a single row when
            // its first item comes by, and names the lote only when all its items are inside.
            if (!it.global)
                add("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, ITEM, ADJUDICADO",
                    {num(it.numlic), num(1), num(it.item), num(it.item), text(QStringLiteral("S"))});
            else if (it.item == 1) {
                const bool allInLote = !outsideLote.count(it.numlic);
                add("CADPRO_STATUS", "NUMLIC, SESSAO, ITEMP, LOTELIC, ADJUDICADO",
                    {num(it.numlic), num(1), num(1), allInLote ? text(QStringLiteral("1")) : kNull,
                     text(QStringLiteral("S"))});
            }
        }
        // Final prices: a discount on the estimate, the whole estimate for a global status row.
        for (const PurchaseFinal &f : purchase_.finals) {
            const bool global = globalPurchase.count(f.numlic) > 0;
            const Cents estimate = global ? totals[f.numlic] : byItem[{f.numlic, f.itemp}];
            // The winner offers 2 to 15 percent below the estimate, a loser 0 to 5 percent. For a
            // global procurement the estimate is the sum of its items.
            const Cents offer = estimate - estimate * r.range(f.subem == 1 ? 2 : 0, f.subem == 1 ? 15 : 5) / 100;
            add("CADPRO_FINAL", "NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF",
                {num(f.numlic), num(1), num(f.codif), num(f.itemp), num(f.subem), money(offer)});
            // The bid before the last round of offers.
            const Cents bid = offer + offer * r.range(0, 8) / 100;
            // The earlier bid is up to 8 percent above the final offer. For items the unit price
            // is the bid divided by the quantity, rounded to the nearest cent: 1001 for 2 gives
            // (1001 + 1) / 2 = 501. Quantities are at least 1, so the division is defined.
            add("CADPRO_PROPOSTA", "NUMLIC, SESSAO, CODIF, ITEMP, VAUN1, VATO1, SUBEM",
                {num(f.numlic), num(1), num(f.codif), num(f.itemp),
                 money(global ? bid : (bid + quantity[{f.numlic, f.itemp}] / 2) / quantity[{f.numlic, f.itemp}]),
                 money(bid), num(f.subem)});
            if (bidders.insert(f.numlic * 100000 + f.codif).second) {
                add("PROLIC", "NUMLIC, CODIF", {num(f.numlic), num(f.codif)});
                add("PROLICS", "NUMLIC, SESSAO, CODIF, STATUS, HABILITADO",
                    {num(f.numlic), num(1), num(f.codif), text(QStringLiteral("A")), text(QStringLiteral("S"))});
            }
        }
    }

    // Contracts signed from the LicitaCon procurements judged with lotes, not
    // yet sent, with their signing event and the items imported from the
    // procurement, as the contract lote and item files read them.
    void licitaconContractItems()
    {
        Prng r = rng_.fork(83);
        const QString yy = pad(year_ % 100, 2);
        int codevento = 8800000, k = 0;
        // Groups the items by procurement in ascending number, which also sets the order in which
        // contracts are numbered.
        std::map<int, std::vector<PurchaseItem>> byProcurement;
        for (const PurchaseItem &it : purchase_.items)
            byProcurement[it.numlic].push_back(it);
        for (const auto &[numlic, items] : byProcurement) {
            // One item in a lote is enough to make the procurement eligible. The small sizes then
            // sign about 60 in 100 of them.
            const bool temLote = std::any_of(items.begin(), items.end(), [](const PurchaseItem &it) { return it.inLote; });
            // A large municipality also signs contracts from procurements judged by item.
            const bool assina = size_ == Size::Large ? temLote || r.chance(12) : temLote && r.chance(60);
            if (!assina)
                continue;
            ++k;
            // A leading 9, three digits and the year: the first contract of 2021 is "9001/21". It
            // stays clear of those from procurement(), which carry four digits of year.
            const QString codigo = QLatin1Char('9') + pad(k, 3) + QLatin1Char('/') + yy;
            const QDate assinatura = randomDate(r, year_, static_cast<int>(r.range(1, 10)));
            Cents valcon = 0;
            for (const PurchaseItem &it : items) {
                const qint64 quant = r.range(1, 300);
                const Cents unit = r.range(150, it.works ? 900000 : 20000);
                // The contract's value is the sum of its item rows, so the contract row can only
                // be written after the loop.
                valcon += quant * unit;
                add("CONTRATOSITEMLICIT", "CONTRATO, ITEM, LOTELIC, QTD, VLUNIT, VLTOTAL, PERC_BDI, PERC_ENCSOC",
                    {text(codigo), num(it.item), it.inLote ? text(QStringLiteral("1")) : kNull, Decimal::fromInt(quant),
                     money(unit), money(quant * unit), it.works ? money(r.range(1800, 2800)) : kNull,
                     it.works ? money(r.range(6000, 9000)) : kNull});
            }
            // The procurement's register row and entity follow its number (see licitaconProcurements).
            const int i = numlic - licBase_;
            // NUMLIC holds the send number, nlicBase_ + i, not the procurement's own.
            // licitaconContracts() joins it with NLICITACAO to find process code and supplier. The
            // date in DTASSI is also what marks these contracts for the later SQL steps.
            add("CONTRATOS", "CODIGO, CONTRATONUM, ANO, INSTRUMENTO, DATA, VALOR, EMPRESA, VALCON, NUMLIC, VIGENI, DTASSI",
                {text(codigo), text(QString::number(900 + k)), text(QString::number(year_)), text(QStringLiteral("C")),
                 day(assinatura), money(valcon), num(i % 6 == 0 ? 2 : 1), money(valcon), num(nlicBase_ + i),
                 day(assinatura.addDays(r.range(0, 10))), day(assinatura)});
            add("QORVA_EVENTO", "CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO",
                {num(++codevento), text(QStringLiteral("C")), text(codigo), text(QStringLiteral("CTR")),
                 text(QStringLiteral("CON")), day(assinatura), num(1)});
        }
    }

    // The persons file's supplements: the cities with their IBGE codes, the
    // members of the two LicitaCon commissions (each also a supplier row with
    // its address, as the persons file reads it), and the contact details of
    // the winners.
    void licitaconPersonsAndCommissions()
    {
        Prng r = rng_.fork(71);
        static const struct {
            const char *codigo, *nome;
        } cities[] = {{"4314902", "PORTO ALEGRE"}, {"4305108", "CAXIAS DO SUL"}, {"4313508", "OSÓRIO"},
                      {"4304606", "CANOAS"},       {"4314407", "PELOTAS"},       {"4399901", "SÃO JOÃO DO SUL"}};
        for (const auto &c : cities)
            add("TABMUNICIPIO", "CODIGO, NOMECIDADE, UF, COCEP",
                {text(QLatin1String(c.codigo)), text(u(c.nome)), text(QStringLiteral("RS")),
                 text(QStringLiteral("95000-000"))});

        struct Member {
            int codcomiss;
            const char *cargo;
            const char *cargoTp;
            const char *cargoEntidade;
        };
        static const Member members[] = {
            {501, "Presidente", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
            {501, "Secretario", "Servidor Efetivo", "OFICIAL ADMINISTRATIVO"},
            {501, "Membro", "Cargo Comissão", "DIRETOR DE COMPRAS"},
            {501, "Suplente", "Emprego Temporário", "AUXILIAR ADMINISTRATIVO"},
            {502, "Pregoeiro", "Servidor Efetivo", "TÉCNICO EM CONTABILIDADE"},
            {502, "Equipe de Apoio", "Servidor Efetivo", "AGENTE ADMINISTRATIVO"},
            {502, "Equipe de Apoio", nullptr, "ESTAGIÁRIO"}, // post kind not typed, but in the demo: a finding
        };
        int codigo = 0;
        for (const Member &m : members) {
            // codigo is still the number of the previous member here and is raised in the MEMBROS
            // row below, so the supplier codes run from 80101 while the members count from 1.
            const int codif = 80101 + codigo;
            const QString cpf = makeCpf(r);
            const QString name = personName(r);
            add("DESFOR", "CODIF, NOME, INSMF, CODTIP, UF, CEPCI, AUDESP_NUMERO, ESTRANGEIRO, ENDER, BAIRRO, CEP, TELEF, EMAIL",
                {num(codif), text(name.left(80)), text(cpf), text(QStringLiteral("02")), text(QStringLiteral("RS")),
                 text(u("SÃO JOÃO DO SUL")), text(QString(cpf).remove(QLatin1Char('.')).remove(QLatin1Char('-'))),
                 text(QStringLiteral("N")),
                 text(u(r.pick(ref::streets())) + QStringLiteral(", ") + QString::number(r.range(10, 2500))),
                 text(QStringLiteral("CENTRO")), text(QStringLiteral("95") + pad(r.below(1000), 3) + QStringLiteral("-000")),
                 text(QStringLiteral("(54) 9") + pad(r.below(10000), 4) + QLatin1Char('-') + pad(r.below(10000), 4)),
                 text(QStringLiteral("comissao%1@prefeitura.rs.gov.br").arg(codif))});
            // A member is tied to the supplier row by the formatted CPF, so both rows take the
            // same string. The missing post kind is NULL, except in the demo, which names one.
            add("MEMBROS", "CODCOMISS, CPF, CODIGO, NOME, CARGO, CARGOTP, CARGO_ENTIDADE",
                {num(m.codcomiss), text(cpf), num(++codigo), text(name.left(80)), text(QLatin1String(m.cargo)),
                 m.cargoTp ? text(u(m.cargoTp)) : size_ == Size::Demo ? text(QStringLiteral("Outra")) : kNull,
                 text(u(m.cargoEntidade))});
        }
    }

    // The explanatory notes of the current-net-revenue annex for June and of
    // the personnel annex for April, and the personnel annex's errata (text
    // blobs, which the batch inserter does not bind).
    void reportNotes()
    {
        db::Database db;
        db.open(path_);
        db.execute({QStringLiteral("INSERT INTO LC101_NOTA (TIPO, ANEXO, PERIODO, NOTAEXPLICATIVA) VALUES "
                                   "('RRE', ?, '6', ?)"),
                    {u("ANEXO III - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"),
                     u("Os valores do exercício anterior foram extraídos da base de dados de %1.").arg(year_ - 1)}});
        // Both tables find their note by the annex's exact title, so one string serves the two
        // inserts.
        const QString pessoal = u("ANEXO I - DEMONSTRATIVO DA DESPESA COM PESSOAL");
        db.execute({QStringLiteral("INSERT INTO LC101_NOTA (TIPO, ANEXO, PERIODO, NOTAEXPLICATIVA) VALUES "
                                   "('RGF', ?, '4', ?)"),
                    {pessoal, u("As obrigações patronais de abril de %1 foram liquidadas em maio.").arg(year_)}});
        db.execute({QStringLiteral("INSERT INTO PPA_LDO_NOTA (TIPO, ANEXO, NOTAEXPLICATIVA) VALUES ('RGF', ?, ?)"),
                    {pessoal, u("Republicado por incorreção no total da despesa líquida com pessoal do "
                                "quadrimestre anterior.")}});
    }

    // The commissions' appointment acts as attached documents, written once
    // the rows exist (documents are blobs, which the batch inserter does not
    // bind), with the terms of office and the winners' contact details.
    void commissionDocuments()
    {
        db::Database db;
        db.open(path_);
        for (int c : {501, 502}) {
            // c - 486 gives 15 for commission 501 and 16 for 502, the numbers of the appointment
            // acts that licitaconProcurements() wrote in PORTARIA.
            const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n") +
                                   QStringLiteral("PORTARIA %1/%2\n").arg(c - 486).arg(year_).toLatin1() +
                                   QByteArrayLiteral("%%EOF\n");
            db.execute({QStringLiteral("UPDATE COMISSAO SET DT_INI_PI = ?, DT_FIM_PI = ?, TPARQDIGITAL = 'pdf', "
                                       "ARQDIGITAL = ? WHERE CODCOMISS = ?"),
                        {day(QDate(year_, 1, 2)), day(QDate(year_, 12, 31)), pdf, num(c)}});
        }
        // The range takes in the six winners and the managing body 80010. The house number derives
        // from the code: 80001 gives 1001.
        db.execute(QStringLiteral("UPDATE DESFOR SET EMAIL = 'licitacoes@' || CODIF || '.com.br', BAIRRO = 'CENTRO', "
                                  "ENDER = 'AVENIDA BRASIL, ' || (CODIF - 79000), COMPL = 'SALA 2' "
                                  "WHERE CODIF BETWEEN 80001 AND 80010"));
    }

    // The documents of the procurement events that carry a document type (a
    // publication vehicle, a title and a small attached file each) and the
    // bidders' company size and the items' expense element. Pure SQL
    // over the rows already written, so no data drawn before changes.
    void procurementEventDocuments()
    {
        db::Database db;
        db.open(path_);
        // The document takes the code of its event, which makes the link one to one and needs no
        // counter. Events without a document type are passed over, and so is an event whose code
        // is already in use among the documents.
        db.execute(QStringLiteral(
            "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL) "
            "SELECT e.CODEVENTO, e.CODEVENTO, CASE WHEN MOD(e.CODEVENTO, 3) = 0 THEN 'SIT' ELSE 'DOE' END, "
            "e.TIPO_DOCUMENTO || ' ' || e.SQ_EVENTO, 'pdf' FROM QORVA_EVENTO e "
            "WHERE e.TIPO = 'L' AND e.TIPO_DOCUMENTO IS NOT NULL AND e.TIPO_DOCUMENTO <> '' "
            "AND NOT EXISTS (SELECT 1 FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO "
            "OR d.CODEVENTO = e.CODEVENTO)"));
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                                 "%%EOF\n");
        // Fills the file only where none is stored yet, and for procurement events alone; contract
        // documents bring theirs with them.
        db.execute({QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE ARQDIGITAL IS NULL AND "
                                   "TPARQDIGITAL = 'pdf' AND CODEVENTO IN (SELECT e.CODEVENTO FROM QORVA_EVENTO e "
                                   "WHERE e.TIPO = 'L')"),
                    {pdf}});
        // The bidders' company size and preference claim.
        db.execute(QStringLiteral(
            "UPDATE PROLICS SET INABILITADO = 'N', "
            "TIPO_EMPRESA = CASE MOD(CODIF, 3) WHEN 0 THEN 'ME' WHEN 1 THEN 'EPP' ELSE NULL END, "
            "USA_PREFERENCIA = CASE WHEN MOD(CODIF, 2) = 0 THEN 'S' ELSE 'N' END"));
        // Items are classified under a budget line of their entity and its element.
        db.execute(QStringLiteral("UPDATE CADPROLIC i SET FICHA = (SELECT FIRST 1 d.FICHA FROM DESDIS d "
                                  "INNER JOIN CADLIC l ON l.EMPRESA = d.EMPRESA WHERE l.NUMLIC = i.NUMLIC "
                                  "AND d.CATEGORIA IS NOT NULL ORDER BY MOD(d.FICHA + i.NUMLIC + i.ITEM, 7), d.FICHA) "
                                  "WHERE i.FICHA IS NULL"));
        // Has to follow the statement above, which chose the budget line: the element is read from
        // that line. An item for which no line was found keeps both columns empty.
        db.execute(QStringLiteral("UPDATE CADPROLIC i SET ELEMENTO = (SELECT d.ELEMENTO FROM DESDIS d "
                                  "WHERE d.FICHA = i.FICHA) WHERE i.ELEMENTO IS NULL"));
    }

    // A large municipality's attached documents are scanned publications of
    // some 8 to 128 KB, not the few bytes the smaller sizes carry. A file
    // per size class keeps the database's build short; the filler is drawn
    // apart from the municipality's numbers, so no data changes.
    void documentSizes()
    {
        db::Database db;
        db.open(path_);
        // The state must not be zero, since the shifts below would then yield nothing but zeros;
        // combining the constant with a year keeps it non-zero. Equal years give equal files.
        std::uint64_t x = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(year_);
        for (int k = 0; k < 16; ++k) {
            QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                               "2 0 obj << /Length ") +
                             QByteArray::number((k + 1) * 8192) + QByteArrayLiteral(" >> stream\n");
            // The end is computed from the header already in the buffer, so exactly the announced
            // number of filler bytes is written: 8192 for the first file and 131072 for the
            // sixteenth.
            const qsizetype fim = pdf.size() + (k + 1) * 8192;
            while (pdf.size() < fim) {
                x ^= x << 13;
                x ^= x >> 7;
                x ^= x << 17;
                pdf.append(static_cast<char>(x >> 56));
            }
            pdf += QByteArrayLiteral("\nendstream endobj\n%%EOF\n");
            // Spreads the sixteen files by the document's code modulo 16. Only documents that
            // already have a file are replaced, so this step has to come after the ones that
            // attach them.
            db.execute({QStringLiteral("UPDATE QORVA_DOCUMENTO SET ARQDIGITAL = ? WHERE ARQDIGITAL IS NOT NULL "
                                       "AND MOD(CODDOCUMENTO, 16) = ?"),
                        {pdf, num(k)}});
        }
    }

    // Amendments and apostilles of the contracts signed after a procurement,
    // each with its contract event of the same term and date: a renewal with
    // a new value, an addition or a readjustment, by the signature's day.
    // Pure SQL over the rows already written, so no data drawn before changes.
    void licitaconContractChanges()
    {
        db::Database db;
        db.open(path_);
        // Picks the contracts signed after a procurement, known by their three filled columns,
        // that have no change yet. The last two conditions mean that a second run over the same
        // rows adds nothing.
        const QString elegivel = QStringLiteral(
            "FROM CONTRATOS c WHERE c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL AND c.VALCON IS NOT NULL "
            "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO) "
            "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)");
        // Every eligible contract gets a renewal of type 13, 180 days after signature, for 5
        // percent more.
        db.execute(QStringLiteral(
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
            "TIPOHIST, VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 180, c.DTASSI + 180, "
            "c.DTASSI + 545, '13', 'RENOVACAO POR MAIS DOZE MESES', CAST(c.VALCON * 1.05 AS NUMERIC(15,2)) ") + elegivel);
        // A contract signed on an even day gets a second term at 60 days. If the day is also
        // divisible by 3 it is type 16 and takes 8 percent off, otherwise type 1 and adds 10
        // percent: signed on the 6th means -8 percent, on the 4th +10 percent.
        db.execute(QStringLiteral(
            "INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
            "TIPOHIST, VALOR) SELECT c.CODIGO, '2/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 60, c.DTASSI + 60, "
            "c.VIGENF, CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN '16' ELSE '1' END, "
            "'ACRESCIMO QUANTITATIVO', CAST(CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 3) = 0 THEN -0.08 ELSE 0.1 END "
            "* c.VALCON AS NUMERIC(15,2)) FROM CONTRATOS c WHERE c.CODIGO IN (SELECT d.CONTRATO FROM "
            "CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 0 "
            "AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO d WHERE d.CONTRATO = c.CODIGO AND d.TIPO_TCE <> '13')"));
        // The odd days get a readjustment of 3 percent at 90 days. Together with the statement
        // above, each renewed contract has one further change, of one sort or the other.
        db.execute(QStringLiteral(
            "INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPO_APOSTILA, DESCRICAO, "
            "VALOR) SELECT c.CODIGO, '1/' || EXTRACT(YEAR FROM c.DTASSI), c.DTASSI + 90, c.VIGENF, '14', "
            "'REAJUSTE PELO IPCA DO PERIODO', CAST(c.VALCON * 0.03 AS NUMERIC(15,2)) FROM CONTRATOS c "
            "WHERE c.CODIGO IN (SELECT d.CONTRATO FROM CONTRATOSADITAMENTO d WHERE d.TIPO_TCE = '13') "
            "AND MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 1 "
            "AND NOT EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO d WHERE d.CONTRATO = c.CODIGO)"));
        // One event per change not yet evented, numbered after the last event.
        for (const char *reg : {"CONTRATOSADITAMENTO", "CONTRATOSAPOSTILAMENTO"}) {
            const bool aditamento = QLatin1String(reg) == QLatin1String("CONTRATOSADITAMENTO");
            // Read again for each of the two tables, because the events added for the first raise
            // the highest number.
            const auto m = db.query(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
            // Within a contract, events continue its own sequence in date order, while CODEVENTO
            // runs over all of them. A change counts as already recorded when contract, term and
            // date agree, so these three are copied unaltered.
            db.execute({QStringLiteral(
                            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, "
                            "SQ_EVENTO, TERMO, DTLAN) SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY r.CONTRATO, r.DTLAN), 'C', "
                            "r.CONTRATO, '%2', '%2', r.DTLAN, COALESCE((SELECT MAX(x.SQ_EVENTO) FROM QORVA_EVENTO x "
                            "WHERE x.TIPO = 'C' AND x.CONTRATO = r.CONTRATO), 0) + "
                            "ROW_NUMBER() OVER (PARTITION BY r.CONTRATO ORDER BY r.DTLAN), r.TERMO, r.DTLAN FROM %1 r "
                            "WHERE NOT EXISTS (SELECT 1 FROM QORVA_EVENTO x WHERE x.TIPO = 'C' AND "
                            "x.CONTRATO = r.CONTRATO AND x.TERMO = r.TERMO AND x.DTLAN = r.DTLAN)")
                           .arg(QLatin1String(reg), aditamento ? QStringLiteral("TAD") : QStringLiteral("APO")),
                        {m.front().integer(0)}});
        }
    }

    // What the contract files read of the contracts signed after a
    // procurement: the agreed end of validity, the full object, the kind,
    // the supplier (the procurement's first winner, else its first bidder,
    // else the first company registered), the process code, a
    // guarantee on every other contract, a budget line, a responsible person
    // and the published extract with its document. Pure SQL over the rows
    // already written, so no data drawn before changes.
    void licitaconContracts()
    {
        db::Database db;
        db.open(path_);
        // The condition shared by the statements below, always under the alias c. A statement that
        // uses it must name CONTRATOS that way.
        const QString contratos = QStringLiteral("c.NUMLIC IS NOT NULL AND c.DTASSI IS NOT NULL");
        // COALESCE leaves filled columns as they are, but the guarantee is set anew: present for
        // an even signing day, NULL for an odd one. The validity is a full year counting both
        // ends: from 1 March 2021, 364 days lead to 28 February 2022.
        db.execute(QStringLiteral(
            "UPDATE CONTRATOS c SET c.VIGENF = COALESCE(c.VIGENF, DATEADD(364 DAY TO c.VIGENI)), "
            "c.OBJETO_COMPLETO = COALESCE(c.OBJETO_COMPLETO, 'FORNECIMENTO CONFORME A LICITAÇÃO ' || c.NUMLIC || "
            "ASCII_CHAR(13) || ASCII_CHAR(10) || 'E O TERMO DE REFERÊNCIA'), "
            "c.TIPO_CONTRATO = COALESCE(c.TIPO_CONTRATO, 'P'), "
            "c.GARANT = CASE WHEN MOD(EXTRACT(DAY FROM c.DTASSI), 2) = 0 THEN 'CAUÇÃO EM DINHEIRO' END, "
            "c.PROCLIC = COALESCE(c.PROCLIC, (SELECT l.PROCLIC FROM CADLICITACAO l WHERE l.NLICITACAO = c.NUMLIC)), "
            "c.CODIF = COALESCE(c.CODIF, (SELECT FIRST 1 f.CODIF FROM CADPRO_FINAL f INNER JOIN CADLICITACAO l ON "
            "l.NUMLIC = f.NUMLIC WHERE l.NLICITACAO = c.NUMLIC ORDER BY f.SUBEM DESC, f.CODIF), (SELECT FIRST 1 "
            "f.CODIF FROM DESFOR f WHERE f.CODTIP = '01' AND f.AUDESP_NUMERO IS NOT NULL ORDER BY f.CODIF)) WHERE ") + contratos);
        // Takes the entity's lowest-numbered line of category 3 that has a project. The EXISTS
        // test repeats the same search, so a contract whose entity has no such line is left out
        // and no row gets an empty line.
        db.execute(QStringLiteral(
            "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA) SELECT c.CODIGO, (SELECT FIRST 1 d.FICHA FROM DESDIS d "
            "WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND d.PROJATIV IS NOT NULL ORDER BY d.FICHA) "
            "FROM CONTRATOS c WHERE ") + contratos + QStringLiteral(
            " AND EXISTS (SELECT 1 FROM DESDIS d WHERE d.EMPRESA = c.EMPRESA AND d.CATEGORIA = '3' AND "
            "d.PROJATIV IS NOT NULL) AND NOT EXISTS (SELECT 1 FROM CONTRATOS_DOTACAO x WHERE x.CONTRATO = c.CODIGO)"));
        // The person is the lowest supplier code among natural persons with a court document
        // number, which in this data is a commission member, since ordinary suppliers have no such
        // number.
        db.execute(QStringLiteral(
            "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIF, TIPO) SELECT c.CODIGO, (SELECT FIRST 1 f.CODIF FROM "
            "DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL ORDER BY f.CODIF), 'F' FROM CONTRATOS c "
            "WHERE ") + contratos + QStringLiteral(
            " AND EXISTS (SELECT 1 FROM DESFOR f WHERE f.CODTIP = '02' AND f.AUDESP_NUMERO IS NOT NULL) "
            "AND NOT EXISTS (SELECT 1 FROM CONTRATOS_RESPONSAVEL x WHERE x.NUMERO = c.CODIGO)"));
        // Read after the contract changes have added their events, so the extracts are numbered
        // after them.
        const auto m = db.query(QStringLiteral("SELECT COALESCE(MAX(CODEVENTO), 0) FROM QORVA_EVENTO"));
        db.execute({QStringLiteral(
                        "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, CONTRATO, TIPO_DOCUMENTO, TIPO_EVENTO, DT_EVENTO, "
                        "SQ_EVENTO) SELECT CAST(? AS INTEGER) + ROW_NUMBER() OVER (ORDER BY c.CODIGO), 'C', c.CODIGO, "
                        "'PUC', 'PUC', DATEADD(3 DAY TO c.DTASSI), COALESCE((SELECT MAX(x.SQ_EVENTO) FROM "
                        "QORVA_EVENTO x WHERE x.TIPO = 'C' AND x.CONTRATO = c.CODIGO), 0) + 1 FROM CONTRATOS c WHERE ") +
                       contratos + QStringLiteral(
                        " AND NOT EXISTS (SELECT 1 FROM QORVA_EVENTO x WHERE x.TIPO = 'C' AND x.CONTRATO = c.CODIGO "
                        "AND x.TIPO_EVENTO = 'PUC')"),
                    {m.front().integer(0)}});
        const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj << /Type /Catalog >> endobj\n"
                                                 "EXTRATO DO CONTRATO\n%%EOF\n");
        // Must follow the insertion of the PUC events it selects. As for the procurements, the
        // document takes the event's code.
        db.execute({QStringLiteral(
                        "INSERT INTO QORVA_DOCUMENTO (CODDOCUMENTO, CODEVENTO, VEICPUB, TITULO, TPARQDIGITAL, ARQDIGITAL) "
                        "SELECT e.CODEVENTO, e.CODEVENTO, 'DOE', 'EXTRATO DO CONTRATO ' || e.CONTRATO, 'pdf', ? "
                        "FROM QORVA_EVENTO e WHERE e.TIPO = 'C' AND e.TIPO_EVENTO = 'PUC' AND NOT EXISTS (SELECT 1 "
                        "FROM QORVA_DOCUMENTO d WHERE d.CODDOCUMENTO = e.CODEVENTO OR d.CODEVENTO = e.CODEVENTO)"),
                    {pdf}});
    }

    static constexpr const char *kAccountantName = "MÁRCIA REGINA DALL'AGNOL";
    static constexpr const char *kAccountantCrc = "RS-078451/O";

    Uf uf_;
    int year_;
    int scale_;
    // The LicitaCon procurements' numbers (register row, send row) start
    // after these; the large size's leave room for a multiple of the volume.
    int licBase_, nlicBase_;
    // Set by suppliers() and read by supplementaryRegister(), which also derives the mayor's code
    // from it.
    int accountant_ = 0; // supplier code of the accountant the register names
    // The year after the data's: a database of an earlier year is closed.
    int currentYear_ = 0;
    Size size_;
    SizeConf conf_;
    // Used only as the source of the numbered forks and not drawn from directly, so the order of
    // the steps has no part in their seeds.
    Prng rng_;
    // Receives the rows until run() calls finish(); the later steps use connections of their own.
    BatchInsert ins_;
    QString path_;

    std::vector<int> persons_, companies_;
    // The LicitaCon procurements' items and final prices, written with their
    // products, sessions, bidders and award status by licitaconLotesAndItems.
    struct PurchaseItem {
        // item counts from 1 within the procurement. inLote implies global, while a global
        // procurement may have one item outside the lote.
        int numlic, item;
        bool inLote, global, works;
    };
    // One final offer per item and firm; subem is 1 for the winner and 0 for a loser.
    struct PurchaseFinal {
        int numlic, codif, itemp, subem;
    };
    struct {
        std::vector<PurchaseItem> items;
        std::vector<PurchaseFinal> finals;
    } purchase_;
    std::map<std::pair<int, QString>, int> bank_; // (entity, resource) -> account
    struct Detalhe {
        int conta, empresa;
        QString fon, balco;
    };
    std::vector<Detalhe> details_;   // the bank accounts' first details
    std::set<QString> revenueCodes_; // the revenue chart as written
    std::map<int, QString> bankAccount_;          // account -> chart account
    std::vector<int> licitacoes_;
    std::map<int, int> especie_;
    std::vector<Contract> contracts_;
    std::vector<Ficha> fichas_;
    std::set<QString> chartCodes_; // accounts of the court's chart written by chart()
    std::vector<Commitment> commitments_;
    std::deque<Event> events_; // a deque: references to new events stay valid

public:
    // Has to be called before run(). With the initial 0 no year counts as past, so the journal
    // would stay unlocked and the closing entries would be missing.
    void setCurrentYear(int y) { currentYear_ = y; }
};

} // namespace

// Ignores surrounding blanks and case. Anything else, an empty text included, gives no value, and
// the caller decides what to report.
std::optional<Size> parseSize(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("tiny"))
        return Size::Tiny;
    if (t == QLatin1String("demo"))
        return Size::Demo;
    if (t == QLatin1String("large"))
        return Size::Large;
    return std::nullopt;
}

// Compares with the abbreviations ufSigla() returns, so the accepted spellings and the written
// ones cannot drift apart. A new state has to be added to this list as well as to the switches.
std::optional<Uf> parseUf(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    for (Uf uf : {Uf::RS, Uf::SP, Uf::RO, Uf::GO, Uf::PI, Uf::MA})
        if (t == ufSigla(uf))
            return uf;
    return std::nullopt;
}

// RS is also the result for a value outside the cases, the same default as in ufNome().
QString ufSigla(Uf uf)
{
    switch (uf) {
    case Uf::SP: return QStringLiteral("SP");
    case Uf::RO: return QStringLiteral("RO");
    case Uf::GO: return QStringLiteral("GO");
    case Uf::PI: return QStringLiteral("PI");
    case Uf::MA: return QStringLiteral("MA");
    case Uf::RS: break;
    }
    return QStringLiteral("RS");
}

namespace {

void buildYear(const QString &path, int year, int currentYear, Size size, int procurementScale, Uf uf = Uf::RS)
{
    // The schema has to be there before the builder is constructed, because its inserter works on
    // this path. The current year is set next, since run() already asks for it while writing the
    // entities.
    schema::installSuiteSchema(path);
    YearBuilder b(path, year, size, procurementScale, uf);
    b.setCurrentYear(currentYear);
    b.run();
}

// The module's parameter row as the program seeds it, with an output root:
// a generated folder runs the PAD export as soon as it is opened.
void writeParameterRow(const QString &path, int year, const QString &pastaPAD)
{
    db::Database db;
    db.open(path);
    // Seeds the parameter row first; the update then sets the export folder in whatever rows the
    // table has.
    SemeiaParametros(db, QDate(year, 1, 1));
    db.execute({QStringLiteral("UPDATE QORVA_PARAM SET PATH_ARQUIVO_EXEC_UG = ?"), {pastaPAD}});
}

// The demo's journal as the user leaves it after numbering every month in
// the accounting sequence window, all entities at once: the journal file
// runs without that chore, and entries written apart from the events get
// their numbers too.
void numeraDiario(const QString &path)
{
    db::Database db;
    db.open(path);
    std::vector<int> entidades;
    db.forEach(db::Sql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA")),
               [&](const db::Row &r) { entidades.push_back(static_cast<int>(r.integer(0))); });
    pad::RenumeracaoContabil renumeracao(db);
    const exportacao::FiltroEmpresa todas(std::move(entidades));
    // Runs through the twelve months for the complete list of entities, which was read from the
    // database beforehand, so an entity added to the reference data is numbered too.
    for (int mes = 1; mes <= 12; ++mes)
        renumeracao.renumera(todas, mes);
}

// The demo's cash orders agree with its journal: the bank accounts' details
// of an entity, account and source end the year with the balance the journal
// gives that cash account and source, the year's other movement in one order
// of 31 December on the first of them.
void concilaOrdensCaixa(const QString &path, int year)
{
    db::Database db;
    db.open(path);
    using Chave = std::tuple<qint64, QString, QString>;
    // The journal's balance at the year's end by entity, account and resource, for cash and
    // investment accounts that carry a resource.
    std::map<Chave, Decimal> diario;
    db.forEach(db::Sql(QStringLiteral("SELECT UG, BALCO, FONCODIGO, SUM(DEBIT - CREDI) FROM CONDIA_TCE "
                                      "WHERE FONCODIGO IS NOT NULL AND (BALCO STARTING WITH '111' OR BALCO STARTING "
                                      "WITH '114') GROUP BY 1, 2, 3")),
               [&](const db::Row &r) { diario[{r.integer(0), r.text(1).trimmed(), r.text(2)}] = r.decimal(3); });
    // Several bank details may share entity, account and resource. ordens sums their cash orders,
    // while conta and contad keep the one that will receive the adjustment.
    struct Detalhe {
        qint64 conta = 0, contad = 0;
        Decimal ordens;
    };
    std::map<Chave, Detalhe> detalhes;
    db.forEach(db::Sql(QStringLiteral("SELECT Y.EMPRESA, Z.BALCO_TCE, Z.FONCODIGO, Z.CONTA, Z.CONTAD, "
                                      "COALESCE(SUM(OD.CREDI - OD.DEBIT), 0) FROM DESCON_DETALHE Z "
                                      "INNER JOIN DESCON Y ON Y.CONTA = Z.CONTA "
                                      "LEFT JOIN ORDCAI OD ON OD.CONTA = Z.CONTA AND OD.CONTAD = Z.CONTAD "
                                      "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5")),
               [&](const db::Row &r) {
                   // The account code is trimmed here as in the query above, because both maps are
                   // compared by this key and a trailing blank would keep them apart.
                   Detalhe &d = detalhes[{r.integer(0), r.text(1).trimmed(), r.text(2)}];
                   // Zero marks an entry just created, so the first row in the query's order, the
                   // lowest account and detail, is the one kept.
                   if (d.conta == 0) {
                       d.conta = r.integer(3);
                       d.contad = r.integer(4);
                   }
                   d.ordens = d.ordens + r.decimal(5);
               });
    qint64 codigo = db.first(db::Sql(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM ORDCAI")))->integer(0);
    // The adjustments go in together: if one insert throws, the commit is not reached.
    db::Transaction t(db);
    for (const auto &[chave, d] : detalhes) {
        // A bank account the journal never moved holds nothing.
        const auto j = diario.find(chave);
        // What the journal shows minus what the orders show. With 1000 in the journal and 700 in
        // the orders, 300 are entered as a credit; with 500 against 700, 200 as a debit. An equal
        // balance needs no order.
        const Decimal diferenca = (j == diario.end() ? Decimal::fromInt(0) : j->second) - d.ordens;
        if (diferenca.isZero())
            continue;
        const Decimal zero = Decimal::fromInt(0);
        db.execute(db::Sql(QStringLiteral("INSERT INTO ORDCAI (CODIGO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {++codigo, d.conta, d.contad, QDate(year, 12, 31), diferenca.isNegative() ? -diferenca : zero,
                            diferenca.isNegative() ? zero : diferenca, QStringLiteral("DEMAIS MOVIMENTOS DO EXERCÍCIO")}));
    }
    t.commit();
}

// The councillors' annex as the chamber fixed it: the state deputy's
// subsidy of the year (RS, 2021) and the councillor's, which the chamber's
// payroll pays to its nine councillors. Kept where the annex's window keeps
// them, beside the year's database.
void escreveParametrosVereadores(const QString &pasta, const QString &database)
{
    db::Database db;
    db.open(database);
    const auto cliente = db.first(db::Sql(QStringLiteral("SELECT HABITANTES FROM CADCLI")));
    QString a, c;
    // Thirteen values in one string, each followed by a semicolon, the last one too.
    for (int i = 0; i < 13; ++i) {
        a += QStringLiteral("25322,25;");
        c += QStringLiteral("3333,33;");
    }
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("QORVAPARAM.ini"));
    // Loads the file before setting values, so other settings already in it are written back.
    IniFile ini = IniFile::load(arquivo);
    ini.setValue(QStringLiteral("ANEXO_5"), QStringLiteral("HABITANTES"),
                 cliente ? QString::number(cliente->integer(0)) : QString());
    ini.setValue(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_A"), a);
    ini.setValue(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_C"), c);
    ini.save(arquivo);
}

// Last December's PAD files of the consolidated group, as the municipality
// sent them: the program's own December run of the previous year's database,
// into the folder that run writes (root/<year>_MES_12/GRUPO_1/). This year's
// December run reads its previous-period files (BREC_ANT, REC_ANT, BRUB_ANT,
// BVER_ANT) from them. Returns that folder with its final separator.
QString exportaDezembroAnterior(const QString &out, int anoAnterior, const QString &raiz)
{
    // The data module opens the year its configuration file names: one of
    // last year over the same databases, in a folder of its own.
    QTemporaryDir programa;
    QTemporaryDir erros;
    // Both folders are checked before anything is written, because an invalid temporary folder
    // would otherwise show up later as an export error.
    if (!programa.isValid() || !erros.isValid())
        throw std::runtime_error("Não é possível criar uma pasta temporária.");
    // Flushed and closed before the data module starts, since that module reads the file from
    // disk.
    QFile ini(QDir(programa.path()).filePath(QStringLiteral("KVOL.INI")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(kvolIni(out, anoAnterior)) < 0 || !ini.flush())
        throw std::runtime_error("Não é possível gravar a configuração do ano anterior.");
    ini.close();
    // Puts the program folder back on every way out, including the exceptions below. It is
    // declared after the temporary folders and thus destroyed before them, so the global setting
    // does not point to a deleted folder.
    struct VoltaPasta {
        QString pasta = programFolder();
        ~VoltaPasta() { setProgramFolder(pasta); }
    } volta;
    setProgramFolder(programa.path());

    // Created only after the program folder has been switched, as it opens the year found there.
    Tdm dm;
    pad::ExportacaoPAD exp(dm, nullptr, erros.path());
    pad::PedidoPAD pedido;
    pedido.gerarPor = exportacao::TipoEscopo::Grupo;
    pedido.grupo = QStringLiteral("1");
    pedido.mes = 12;
    // What a December run sends, less the previous-period files of its own
    // previous year, which the demo does not have.
    pedido.itens = QStringList{"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_REC",  "RECEITA",  "BAL_DESP",
                               "BAL_VER", "BVER_ENC", "RD_EXTRA", "DECRETO",  "ORGAO",    "UNIORCAM",
                               "FUNCAO",  "SUBFUNC",  "PROGRAMA", "PROJATIV", "RUBRICA",  "RECURSO",
                               "CREDOR",  "CTA_DISP", "CTA_OPER", "TCE_4111"};
    pedido.raiz = raiz;
    // Validation comes first and yields the context that both exports use. A refusal becomes an
    // exception with the collected messages, so the generator stops instead of going on without
    // these files.
    const pad::ValidacaoPAD v = exp.valida(pedido);
    const QString falha = QStringLiteral("A exportação PAD de dezembro de %1 não foi gerada: ").arg(anoAnterior);
    if (v.recusado)
        throw std::runtime_error((falha + v.mErro.join(QLatin1Char(' '))).toStdString());
    const pad::ResultadoPAD r = exp.GERA_PAD(v.contexto, pedido.itens);
    if (r.desfecho != exportacao::Desfecho::Sucesso)
        throw std::runtime_error((falha + r.mensagem).toStdString());
    // The year's bimonthly movement beside them, as the window's button
    // "Arquivo BVMOVANT.TXT" exports it for next year's import; its success
    // message is for a user at the window.
    RecordingMessageSink mensagens;
    {
        // Catches the messages that would otherwise go to a user at a window. They are used only
        // when the movement export fails, as the reason in the exception.
        ScopedMessageSink escopo(&mensagens);
        if (!pad::BVMOVANT(v.contexto, exp, 1)) {
            QStringList textos;
            for (const auto &m : mensagens.entries)
                textos << m.text;
            throw std::runtime_error((falha + textos.join(QLatin1Char(' '))).toStdString());
        }
    }
    // The final slash is part of the result, because the settings file stores it as a folder
    // prefix.
    return QDir::fromNativeSeparators(v.contexto.pastaSaida) + QLatin1Char('/');
}

// The demo user's settings file: the PAD window opens on the consolidated
// group with last December's files as its previous-period folder.
void escreveConfiguracaoUsuario(const QString &pasta, const QString &pastaAnterior)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(
            QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(pasta)).toStdString());
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("QORVAPARAM.ini"));
    // As with the annex parameters, existing settings are loaded first and survive the save.
    IniFile ini = IniFile::load(arquivo);
    ini.setValue(QStringLiteral("QORVA"), QStringLiteral("CAMINHO_ANT"), pastaAnterior);
    ini.setValue(QStringLiteral("QORVA"), QStringLiteral("GERAPADPOR"), QStringLiteral("GRUPO DE ENTIDADE"));
    ini.save(arquivo);
}

} // namespace

void generateYear(const QString &path, int year, Size size, int procurementScale, Uf uf)
{
    // The year is passed as its own current year, so a database built alone is an open one: no
    // journal lock, no closing entries and no excess carried from a previous period.
    buildYear(path, year, year, size, procurementScale, uf);
}

QByteArray kvolIni(const QString &dir, int year)
{
    // Made absolute, with forward slashes and one final slash, because the two path entries are
    // meant as prefixes for file names.
    QString folder = QDir::fromNativeSeparators(QDir(dir).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QStringList lines = {
        QStringLiteral("[KVOL]"),
        QStringLiteral("ano=%1").arg(year),
        QStringLiteral("Servidor="),
        QStringLiteral("SO_Servidor=LINUX"),
        QStringLiteral("Caminho_Base_Dados=") + folder,
        QStringLiteral("Diretorio_Servidor=") + folder,
        QStringLiteral("TERMINAL_SERVICES=N"),
    };
    // Encoded in Windows-1252 with CR LF line ends, the last line included. The caller must write
    // the bytes as they are: a file opened in text mode on Windows would add another carriage
    // return.
    return toWin1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

Result generate(const Options &options)
{
    // The year before is generated too, so the lower limit of 1901 keeps that one at 1900 or
    // later; the upper limit keeps years at four digits.
    if (options.year < 1901 || options.year > 9999)
        throw std::runtime_error(QStringLiteral("Ano inválido: %1.").arg(options.year).toStdString());
    if (options.outDir.trimmed().isEmpty())
        throw std::runtime_error("Informe a pasta de saída.");
    const QDir out(QDir(options.outDir).absolutePath());
    Result result;
    result.iniPath = out.filePath(QStringLiteral("KVOL.INI"));
    // arg() replaces both places with the same year: for 2021 the path is ARQ2021/KVOL2021.FDB
    // under the output folder.
    auto dbPath = [&](int y) {
        return out.filePath(QStringLiteral("ARQ%1/KVOL%1.FDB").arg(y));
    };
    result.currentDatabase = dbPath(options.year);
    result.previousDatabase = dbPath(options.year - 1);
    const QString definicoes = caminhoDefinicoes(out.absolutePath());
    // Without force, the first existing file ends the run before anything has been removed. With
    // force, files are removed as they are found, so a failure to remove a later one leaves the
    // earlier ones gone.
    for (const QString &p : {result.currentDatabase, result.previousDatabase, definicoes}) {
        if (!QFileInfo::exists(p))
            continue;
        if (!options.force)
            throw std::runtime_error(
                QStringLiteral("A base de dados %1 já existe e não será substituída. Use --force para substituí-la.")
                    .arg(QDir::toNativeSeparators(p))
                    .toStdString());
        if (!QFile::remove(p))
            throw std::runtime_error(
                QStringLiteral("Não foi possível remover a base de dados %1.").arg(QDir::toNativeSeparators(p)).toStdString());
    }
    for (int y : {options.year - 1, options.year}) {
        const QString folder = out.filePath(QStringLiteral("ARQ%1").arg(y));
        if (!QDir().mkpath(folder))
            throw std::runtime_error(
                QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(folder)).toStdString());
    }
    // The exports read the procurements of the current year only.
    buildYear(result.previousDatabase, options.year - 1, options.year, options.size, 1, options.uf);
    // Both builds receive options.year as the current year, which is what makes the first a closed
    // year and this one an open year. The procurement scale applies here alone.
    buildYear(result.currentDatabase, options.year, options.year, options.size, options.procurementScale, options.uf);
    acrescentaMapeamento(result.previousDatabase, options.year - 1);
    acrescentaMapeamento(result.currentDatabase, options.year);
    if (options.size == Size::Demo) {
        // The demo's finishing touches, for both years. They must come before the export of the
        // previous December further down, which reads the numbered journal and the reconciled
        // cash.
        for (const auto &[path, ano] : {std::pair{result.previousDatabase, options.year - 1},
                                         std::pair{result.currentDatabase, options.year}}) {
            numeraDiario(path);
            concilaOrdensCaixa(path, ano);
        }
        // Placed in the current year's folder, beside its database, and reads the population from
        // it, so the build has to be complete.
        escreveParametrosVereadores(out.filePath(QStringLiteral("ARQ%1").arg(options.year)), result.currentDatabase);
    }
    if (!QDir().mkpath(QFileInfo(definicoes).absolutePath()))
        throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1")
                                     .arg(QDir::toNativeSeparators(QFileInfo(definicoes).absolutePath()))
                                     .toStdString());
    geraDefinicoes(definicoes, {options.year - 1, options.year}, ufSigla(options.uf));
    result.pastaPAD = out.filePath(QStringLiteral("SIAPC")) + QLatin1Char('/');
    if (!QDir().mkpath(result.pastaPAD))
        throw std::runtime_error(
            QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(result.pastaPAD)).toStdString());
    // Needs the output folder created just above, whose path is stored in the row. The demo does
    // the same for the previous year, since its December run reads these parameters.
    writeParameterRow(result.currentDatabase, options.year, result.pastaPAD);
    if (options.size == Size::Demo) {
        // Last year the municipality ran the same module.
        writeParameterRow(result.previousDatabase, options.year - 1, result.pastaPAD);
        // Comes after both databases are finished and the previous one has its parameters. The
        // folder it returns is passed on to the user's settings file as the location of the
        // previous period's files.
        result.pastaAnterior = exportaDezembroAnterior(out.absolutePath(), options.year - 1, result.pastaPAD);
        result.pastaUsuario = out.filePath(QStringLiteral("USUARIO")) + QLatin1Char('/');
        escreveConfiguracaoUsuario(result.pastaUsuario, result.pastaAnterior);
    }
    // The configuration file is written last, so a run that failed earlier has not written a new
    // one; with Truncate an existing file is replaced whole.
    QFile ini(result.iniPath);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(kvolIni(out.absolutePath(), options.year)) < 0)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(result.iniPath)).toStdString());
    return result;
}

} // namespace qorva::datagen
