/*
 * Fills the two kinds of database that the element mapping and the commitments listing read. One
 * function creates a separate definitions database and loads the element catalogues for each year
 * given; the other opens a year that is already built and adds to it. There the order of
 * statements matters: columns filled in DESDIS come first, the descriptive tables are then
 * selected from them, and the mapping's commitments come last because they point at rows written
 * before. Each function writes through one connection and one transaction, confirmed at its end.
 */
#include "DadosMapeamento.h"

#include "Banco.h"
#include "Decimal.h"
#include "InstaladorEsquema.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <string_view>

namespace qorva::datagen {

namespace {

// The literals hold accents as UTF-8; read as Latin-1, each accented letter would turn into two
// characters.
QString u(const char *textoUtf8) { return QString::fromUtf8(textoUtf8); }

// The national catalogue's elements (digits without points) and titles.
struct ElementoNacional {
    // Digits only, so fromLatin1 is enough. Six digits name an element, and eight add the
    // sub-element: 31901101 lies under 319011.
    const char *catec;
    const char *descricao;
};
// clang-format off
const ElementoNacional kNacionais[] = {
    {"319001",   "APOSENTADORIAS, RESERVA REMUNERADA E REFORMAS"},
    {"319003",   "PENSÕES"},
    {"319004",   "CONTRATAÇÃO POR TEMPO DETERMINADO"},
    {"319005",   "OUTROS BENEFÍCIOS PREVIDENCIÁRIOS DO SERVIDOR OU DO MILITAR"},
    {"319007",   "CONTRIBUIÇÃO A ENTIDADES FECHADAS DE PREVIDÊNCIA"},
    {"319011",   "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL"},
    {"31901101", "VENCIMENTOS E SALÁRIOS"},
    {"319013",   "OBRIGAÇÕES PATRONAIS"},
    {"319016",   "OUTRAS DESPESAS VARIÁVEIS - PESSOAL CIVIL"},
    {"319091",   "SENTENÇAS JUDICIAIS"},
    {"31909101", "SENTENÇAS JUDICIAIS TRANSITADAS EM JULGADO - PESSOAL ATIVO"},
    {"319092",   "DESPESAS DE EXERCÍCIOS ANTERIORES"},
    {"319094",   "INDENIZAÇÕES E RESTITUIÇÕES TRABALHISTAS"},
    {"319113",   "OBRIGAÇÕES PATRONAIS - OPERAÇÕES INTRAORÇAMENTÁRIAS"},
    {"339034",   "OUTRAS DESPESAS DE PESSOAL DECORRENTES DE CONTRATOS DE TERCEIRIZAÇÃO"},
};

// Commitments of the city hall's pay line for the mapping: sub-elements the
// national annex does not know (listed), some it knows (not listed), one of
// amount 0 (never listed) and one already mapped.
struct EmpenhoMapeamento {
    // Written with points and exactly five parts, since acrescentaMapeamento splits it and indexes
    // parts 0 to 4.
    const char *catec;
    int mes;
    // Decimal text with a point, parsed by Decimal::deTexto so that no floating-point value comes
    // between.
    const char *valor;
    const char *catecStn; // nullptr: not mapped
    // Serves twice: as the title of the code when TABCATEC lacks it, and after "FOLHA - " as the
    // commitment's description.
    const char *nome;
};
// The mapping belongs to the commitment and not to the code: 3.1.90.91.40 is mapped in month 3 and
// unmapped in month 5.
const EmpenhoMapeamento kEmpenhos[] = {
    {"3.1.90.05.02", 2, "1500.00", nullptr,        "AUXÍLIO-FUNERAL"},
    {"3.1.90.05.02", 3, "1800.00", nullptr,        "AUXÍLIO-FUNERAL"},
    {"3.1.90.05.02", 3, "0.00",    nullptr,        "AUXÍLIO-FUNERAL"},
    {"3.1.90.91.40", 3, "2500.00", "3.1.90.91.01", "SENTENÇAS JUDICIAIS - OUTRAS"},
    {"3.1.90.91.40", 5, "900.00",  nullptr,        "SENTENÇAS JUDICIAIS - OUTRAS"},
    {"3.1.90.05.01", 3, "700.00",  nullptr,        "AUXÍLIO-NATALIDADE"},
    {"3.1.90.91.30", 4, "650.00",  nullptr,        "PRECATÓRIOS - INATIVO"},
    {"3.1.90.92.59", 6, "400.00",  nullptr,        "PENSÕES DE EXERCÍCIOS ANTERIORES"},
};
// clang-format on

const int kFichaPessoal = 95001; // the city hall's pay line of the personnel annex

// Gives padrao both when no row comes back and when the first column is NULL. MAX or MIN over an
// empty table returns one row holding NULL, so both tests are needed.
qint64 inteiro(db::Conexao &db, const db::Sql &sql, qint64 padrao = 0)
{
    const auto r = db.primeiro(sql);
    return r && !r->nulo(0) ? r->inteiro(0) : padrao;
}

} // namespace

// Only builds the path and creates no folder. A relative dir is resolved against the current
// directory at the time of the call.
QString caminhoDefinicoes(const QString &dir)
{
    return QDir(QDir(dir).absolutePath()).filePath(QStringLiteral("TABDEF/TCE_PCASP.FDB"));
}

void geraDefinicoes(const QString &caminho, const std::vector<int> &anos, const QString &uf)
{
    // The schema goes in before the connection opens, because the inserts below need TABCATEC to
    // exist.
    schema::instalaEsquemaDefinicoes(caminho);
    db::Conexao db;
    db.abre(caminho);
    db::Transacao tx(db);
    for (int ano : anos) {
        // Fifteen national rows and one of the state per year, so two years give 32 rows. A uf of
        // 'ZZ' would give 319011 two rows in the same year.
        for (const ElementoNacional &e : kNacionais)
            db.executa(db::Sql(QStringLiteral("INSERT INTO TABCATEC (UF, ANO, CATEC, DESCRICAO) VALUES ('ZZ', ?, ?, ?)"),
                               {QString::number(ano), QString::fromLatin1(e.catec), u(e.descricao)}));
        // The state's own catalogue differs: the mapping reads the national one.
        db.executa(db::Sql(QStringLiteral("INSERT INTO TABCATEC (UF, ANO, CATEC, DESCRICAO) VALUES (?, ?, '319011', ?)"),
                           {uf, QString::number(ano), u("VENCIMENTOS E VANTAGENS FIXAS (CATÁLOGO DO ESTADO)")}));
    }
    tx.confirma();
}

// Expects to run once on a built year: the inserts do not look for rows of an earlier run, and a
// second one would add the fixed keys and the eight commitments again.
void acrescentaMapeamento(const QString &caminho, int ano)
{
    db::Conexao db;
    db.abre(caminho);
    db::Transacao tx(db);

    // The descriptive tables of the listing, from what the year holds.
    db.executa(QStringLiteral("UPDATE EXTRA SET DESCRICAO = NOME WHERE DESCRICAO IS NULL"));
    // Has to precede the TABACAO insert, which takes only lines whose ACAO is filled.
    db.executa(QStringLiteral("UPDATE DESDIS SET ACAO = '0001' WHERE PROJATIV IS NOT NULL"));
    // Gives codes such as 04.122.0001.2001. Joining a NULL with || yields NULL, hence a test for
    // each of the four parts.
    db.executa(QStringLiteral("UPDATE DESDIS SET CFPRO = FUNCAO||'.'||SUBFUNCAO||'.'||PROGRAMA||'.'||PROJATIV "
                              "WHERE FUNCAO IS NOT NULL AND SUBFUNCAO IS NOT NULL AND PROGRAMA IS NOT NULL AND "
                              "PROJATIV IS NOT NULL"));
    // Characters 3 to 5 of the source: 1.500.0000 gives 500. The pattern skips sources without a
    // point in second place.
    db.executa(QStringLiteral("UPDATE DESDIS SET FONGRUPO = SUBSTRING(FONTE_STN FROM 3 FOR 3) WHERE FONTE_STN LIKE '_.___%'"));
    // The left join keeps actions that have no row in TABPROJATIV; COALESCE then names them after
    // their code.
    db.executa(QStringLiteral("INSERT INTO TABACAO (PROJATIV, ACAO, NOME) SELECT DISTINCT D.PROJATIV, D.ACAO, "
                              "COALESCE(P.NOME, 'AÇÃO '||D.PROJATIV) FROM DESDIS D LEFT JOIN TABPROJATIV P ON "
                              "P.PROJATIV = D.PROJATIV WHERE D.PROJATIV IS NOT NULL AND D.ACAO IS NOT NULL"));
    db.executa(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) SELECT DISTINCT FONGRUPO, "
                              "'GRUPO DE FONTES '||FONGRUPO FROM DESDIS WHERE FONGRUPO IS NOT NULL"));
    // UNION drops duplicates, so a value found in both tables gets one row.
    db.executa(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) SELECT F, 'ORIGEM DE RECURSOS '||F FROM "
                              "(SELECT FONRO AS F FROM DESDIS WHERE FONRO IS NOT NULL UNION SELECT FONRO FROM DESPES "
                              "WHERE FONRO IS NOT NULL) X"));
    db.executa(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) SELECT G, 'GRUPO DE VÍNCULO '||G FROM "
                              "(SELECT VINGRUPO AS G FROM DESDIS WHERE VINGRUPO IS NOT NULL UNION SELECT VINGRUPO FROM "
                              "DESPES WHERE VINGRUPO IS NOT NULL UNION SELECT VINGRUPO FROM VINCODIGO) X"));
    db.executa(QStringLiteral("INSERT INTO FONTE_STN (FONTE_STN, NOME) SELECT F, 'FONTE '||F FROM (SELECT FONTE_STN "
                              "AS F FROM DESDIS WHERE FONTE_STN IS NOT NULL UNION SELECT FONTE_STN FROM DESPES WHERE "
                              "FONTE_STN IS NOT NULL) X"));
    // The codes must stay 1 to 3, the values that 1 + MOD(NLICITACAO, 3) can give below.
    const struct {
        int codmod;
        const char *desc, *lei, *sigla;
    } modalidades[] = {{1, "CONVITE", "CONVITE", "CV"},
                       {2, "TOMADA DE PREÇOS", "TOMADA DE PREÇOS", "TP"},
                       {3, "PREGÃO", "PREGÃO ELETRÔNICO", "PE"}};
    for (const auto &m : modalidades)
        db.executa(db::Sql(QStringLiteral("INSERT INTO MODLIC (CODMOD, DESCMOD, DESCMODLEI, SIGLAMOD, MASCMOD) VALUES "
                                          "(?, ?, ?, ?, ?)"),
                           {qint64(m.codmod), u(m.desc), u(m.lei), u(m.sigla), u(m.sigla) + QStringLiteral(" 999/AAAA")}));
    // Bidding 1001 leaves remainder 2 and gets CODMOD 3; in 2018 its MASCMOD is 1001/2018.
    db.executa(db::Sql(QStringLiteral("UPDATE CADLICITACAO SET CODMOD = 1 + MOD(NLICITACAO, 3), ANOMOD = ?, "
                                      "MASCMOD = NLICITACAO||'/'||CAST(? AS VARCHAR(4))"),
                       {qint64(ano), QString::number(ano)}));
    // Reads the CODMOD and ANOMOD just set, so it cannot move above the update.
    db.executa(QStringLiteral("INSERT INTO MODLICANO (CODMOD, EMPRESA, ANOMOD) SELECT DISTINCT CODMOD, EMPRESA, ANOMOD "
                              "FROM CADLICITACAO WHERE CODMOD IS NOT NULL AND EMPRESA IS NOT NULL"));
    // Key 1 here and in AD_REQUISICAO is what the commitments below write in PKDIV and PK_AD_REQ.
    db.executa(db::Sql(QStringLiteral("INSERT INTO DIVIDA (PKDIV, NDIV, ANODIV) VALUES (1, 12, ?)"), {qint64(ano - 1)}));
    db.executa(db::Sql(QStringLiteral("INSERT INTO AD_REQUISICAO (PK_AD_REQ, ID_AD_REQ) VALUES (1, ?)"),
                       {QStringLiteral("REQ-0001/%1").arg(ano)}));

    // The mapping's commitments, on the years that carry the personnel lines.
    if (inteiro(db, QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE FICHA = %1").arg(kFichaPessoal)) == 0) {
        // Without the personnel line the commitments would have no FICHA to belong to; the
        // descriptive rows are still kept.
        tx.confirma();
        return;
    }
    // Numbering goes on from the highest key in use, or from 0 in an empty table, which makes the
    // first one 1.
    qint64 pkemp = inteiro(db, QStringLiteral("SELECT MAX(PKEMP) FROM DESPES"));
    qint64 nempg = inteiro(db, QStringLiteral("SELECT MAX(NEMPG) FROM DESPES WHERE EMPRESA = 1"));
    // The default -1 stands for "none found" and becomes NULL in the insert instead of a key that
    // matches no row.
    const qint64 codif = inteiro(db, QStringLiteral("SELECT MIN(CODIF) FROM DESFOR"), -1);
    const qint64 numlic = inteiro(db, QStringLiteral("SELECT MIN(NLICITACAO) FROM CADLICITACAO"), -1);
    for (const EmpenhoMapeamento &e : kEmpenhos) {
        const QString catec = QString::fromLatin1(e.catec);
        const QStringList partes = catec.split(QLatin1Char('.'));
        // A code is added at its first use only: 3.1.90.05.02 comes three times in the list and
        // gets at most one row.
        if (inteiro(db, db::Sql(QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE CATEC = ?"), {catec})) == 0)
            db.executa(db::Sql(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME, TIPO_CAT, VALIDO, CATEGORIA, GRUPO, "
                                              "MODALIDADE, ELEMENTO, DESDOBRO) VALUES (?, ?, 'A', 'S', ?, ?, ?, ?, ?)"),
                               {catec, u(e.nome), partes[0], partes[1], partes[2], partes[3], partes[4]}));
        ++pkemp;
        ++nempg;
        // The values follow the column list by position, with the constants of the VALUES text in
        // between. NUMLICMOD repeats the number/year form given to MASCMOD above.
        db.executa(db::Sql(
            QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, EMPRESA, FICHA, CODIF, DATAE, VADEM, TIPO, REFORCO, CATEC, "
                           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, SUBDESDOBRO, VINGRUPO, VINCODIGO, FONRO, "
                           "PRODU, NUMLIC, NUMLICMOD, PKDIV, PK_AD_REQ, CATEC_STN, FONTE_STN, ANULA, SUBEMPENHADO) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, 'O', 'N', ?, ?, ?, ?, ?, ?, '00.00.00', '001', '001', '0000', ?, "
                           "?, ?, 1, 1, ?, '1.500.0000', 0, 0)"),
            {pkemp, nempg, qint64(kFichaPessoal), codif < 0 ? db::Valor(db::Nulo{}) : db::Valor(codif),
             QDate(ano, e.mes, 12), Decimal::deTexto(std::string_view(e.valor)), catec, partes[0], partes[1], partes[2],
             partes[3], partes[4], u("FOLHA - ") + u(e.nome), numlic < 0 ? db::Valor(db::Nulo{}) : db::Valor(numlic),
             numlic < 0 ? db::Valor(db::Nulo{}) : db::Valor(QStringLiteral("%1/%2").arg(numlic).arg(ano)),
             e.catecStn ? db::Valor(QString::fromLatin1(e.catecStn)) : db::Valor(db::Nulo{})}));
    }
    tx.confirma();
}

} // namespace qorva::datagen
