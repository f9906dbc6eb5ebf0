#include "FixtureLicitaCon.h"
#include "GeradoresLicitacao.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// Procurements of the fixture: a global-price electronic auction with two
// commissions (NUMLIC 1), a price-registration adhesion whose only
// document-bearing event lies after the end date (2), a public call with an
// accreditation date (3), a works procurement of the differentiated regime
// judged by lote (10), a direct contracting (11), one with neither number
// nor year nor known modality (9), and five
// that the file leaves out (4 to 8).
class LicitacaoTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        const QStringList sql = {
            "UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (10, 'CONSÓRCIO GERENCIADOR', '01', '11222333000181')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (11, 'JOÃO DA SILVA', '02', '12345678909')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO) VALUES (12, 'PAPELARIA LTDA', '01', '99888777000166')",
            "INSERT INTO DESFOR (CODIF, NOME, CODTIP, AUDESP_NUMERO, ESTRANGEIRO) VALUES (13, 'FOREIGN CO', '01', 'X1', 'S')",
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO) VALUES (1, '2023-12-10', '12/2023', 'P')",
            "INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO) VALUES (2, '2024-01-10', '3/2024', 'G')",
            // 1: electronic auction, global price, an item outside any lote.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR, DISCR7, OBRA, DATAE, DTREAL, DTHOM, DTADJ, "
            "VALOR, VALOR1, MICROEMPRESA, EMPRESA) VALUES (1, '7', 2024, '000007/24', 8, "
            "'Aquisição de material' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'de expediente | papel', "
            "'MENOR PRECO GLOBAL', 'N', '2024-02-01', '2024-02-15 09:30:00', '2024-03-01', '2024-02-28', 1234.5, 1000, '1', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (1, 1, NULL)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (1, 2, '1')",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (1, 1, 12, 1, 1)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (1, 1, 11, 2, 1)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (1, 1, 10, 2, 0)",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 1)",
            "INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 2)",
            // 2: adhesion to the managing body's price registration, several entities.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR, DATAE, VALOR, MULT_ENTIDADE, "
            "CODIF_ORGAO_CARONA, PROCLIC_ORGAO_CARONA, ANO_ORGAO_CARONA, CONTROLE_ATA_ORGAO_CARONA, "
            "DT_ATA_ORGAO_CARONA, DTAUTORIZA_CARONA_RP, EMPRESA) VALUES (2, '3', 2024, '000003/24', 13, "
            "'Adesão à ata', '2024-01-20', 500, 'S', 10, '45/2023', 2023, 'ATA 9', '2023-11-30', '2024-01-18 00:00:00', 1)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (2, 1, 13, 1, 1)",
            // 3: public call with an accreditation date.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR, DATAE, DTENV, VALOR, ARTIGO_INCISO, "
            "ORCAMENTO_SIGILOSO, EMPRESA) VALUES (3, '1', 2024, '000001/24', 5, 'Chamada pública', '2024-01-05', "
            "'2024-01-15', 80000, 'Chamada Publica - Lei Federal 11.947/2009', 'N', 1)",
            // 10: works, differentiated regime, integrated contracting with a guarantee.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, ESPECIETCE_NRO, DISCR, DISCR7, OBRA, DATAE, "
            "VALOR, EXECUCAO_OBRA, GARANTIA_PERC_VALOR_TCE, ORCAMENTO_SIGILOSO, EMPRESA) VALUES (10, '2', 2024, "
            "'000002/24', 12, 6, 'Pavimentação', 'MENOR PRECO GLOBAL', 'S', '2024-01-08', 2500000, "
            "'C - Contratação integrada', 5, 'S', 1)",
            "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (10, 1, '1')",
            // 11: direct contracting on a legal basis of its own.
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ESPECIETCE, DISCR, DATAE, VALOR, ARTIGO_INCISO, EMPRESA) "
            "VALUES (11, '5', 2024, '000005/24', 10, 'Dispensa', '2024-02-10', 300, "
            "'A17II(Art. 17, inc. II, alinea \"a\", da 8.666/93)', 1)",
            "INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (11, 1, 12, 1, 1)",
            // 9: neither number nor year, a modality the court does not know.
            "INSERT INTO CADLIC (NUMLIC, PROCLIC, ESPECIETCE, DISCR, DATAE, ARTIGO_INCISO, EMPRESA) VALUES (9, "
            "'000009/24', 99, 'Sem número', '2024-03-01', 'Lei 13.979/2020(Art. 4º)', 1)",
            // Left out: sent (4), another entity (5), dated after the end date (6), no document event (7),
            // year below LicAno (8).
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, ESPECIETCE, DATAE, EMPRESA) VALUES (4, '4', 2024, 8, '2024-01-02', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, ESPECIETCE, DATAE, EMPRESA) VALUES (5, '5', 2024, 8, '2024-01-02', 2)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, ESPECIETCE, DATAE, EMPRESA) VALUES (6, '6', 2024, 8, '2024-04-01', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, ESPECIETCE, DATAE, EMPRESA) VALUES (7, '7', 2024, 8, '2024-01-02', 1)",
            "INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, ESPECIETCE, DATAE, EMPRESA) VALUES (8, '8', 2023, 8, '2023-12-20', 1)",
            // Send rows (NLICITACAO = 100 + NUMLIC) and events.
            "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, ENVIOU_TCE) SELECT 100 + NUMLIC, NUMLIC, "
            "CASE WHEN NUMLIC = 4 THEN 'S' ELSE NULL END FROM CADLIC",
            // Every procurement but 7 has a document-bearing event on 10/03; 7 only one without a document type.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "SELECT NUMLIC, 'L', 100 + NUMLIC, CASE WHEN NUMLIC = 7 THEN '' ELSE 'EDI' END, 'ADH', 'EFC', '2024-03-10', 1 "
            "FROM CADLIC WHERE NUMLIC <> 2",
            // 1: a later event of the same day wins; one after the end date does not count.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (50, 'L', 101, 'ADH', 'REO', '2024-03-10', 2)",
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (51, 'L', 101, 'HOM', 'EFI', '2024-04-10', 3)",
            // 2: its only event lies after the end date.
            "INSERT INTO QORVA_EVENTO (CODEVENTO, TIPO, NUMLIC, TIPO_DOCUMENTO, TIPO_FASE, TIPO_EVENTO, DT_EVENTO, SQ_EVENTO) "
            "VALUES (52, 'L', 102, 'EDI', 'ADH', 'REO', '2024-05-01', 1)",
        };
        executaSql(sql);
        criaModuloHoje();
        registro.registra(QStringLiteral("GeraLicitacao"), GeraLicitacao);
    }

    // Runs the file for entity 1 up to 31/03/2024 and returns its lines.
    QStringList gera()
    {
        executa(pedido2024());
        bytes = conteudo(QStringLiteral("LICITACAO.txt"));
        return separa(bytes);
    }

    // The line of a procurement (and commission), split into its fields:
    // campos[n] is field n (field 0 unused).
    static QStringList campos(const QStringList &linhas, const QString &numero, const QString &comissao = {})
    {
        for (const QString &l : linhas) {
            const QStringList c = l.split(QLatin1Char('|'));
            if (c.size() > 3 && c[0] == numero && (comissao.isEmpty() || c[3] == comissao))
                return QStringList{QString()} + c;
        }
        ADD_FAILURE() << "linha não encontrada: " << numero.toStdString();
        return {};
    }

    QByteArray bytes;
};

TEST_F(LicitacaoTest, SelecaoOrdemEContagem)
{
    const QStringList linhas = gera();
    // Header: 14-digit CNPJ, dates, name, then 7 records + 1.
    EXPECT_EQ(linhas.value(0), QStringLiteral("12345678000190|01/01/2024|31/03/2024|02/04/2024|PREFEITURA MUNICIPAL|8"));
    QStringList ordem;
    for (int i = 1; i < linhas.size(); ++i)
        ordem << linhas[i].section(QLatin1Char('|'), 2, 2) + QLatin1Char('/') + linhas[i].section(QLatin1Char('|'), 0, 0);
    // Modality, year, number; the unknown modality is empty and comes first;
    // the auction gives one line per commission.
    EXPECT_EQ(ordem, (QStringList{"/", "CPC/1", "PRD/5", "PRE/7", "PRE/7", "RDC/2", "RPO/3"}));
    // Every line of layout 1.4A: 55 fields, three empty ones and the multi-entity flag.
    for (int i = 1; i < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].count(QLatin1Char('|')), 58) << linhas[i].toStdString();
    EXPECT_FALSE(bytes.contains("\r\nde expediente")) << "a line break of the description split the record";
}

TEST_F(LicitacaoTest, PregaoGlobalAdjudicado)
{
    const QStringList linhas = gera();
    const QStringList c = campos(linhas, QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_EQ(c.size(), 60);
    EXPECT_EQ(c.mid(1, 8), (QStringList{"7", "2024", "PRE", "1", "2023", "P", "000007", "24"}));
    EXPECT_EQ(c[9], "CSE");  // object from the works flag
    EXPECT_EQ(c[10], "ADH"); // latest event up to the end date (the later sequence of 10/03)
    EXPECT_EQ(c[11], "MPR");
    EXPECT_EQ(c[12], "G"); // global price with an item outside any lote
    EXPECT_EQ(c[13], "");
    EXPECT_EQ(c[14], "LU");
    EXPECT_EQ(c[15], "N");
    EXPECT_EQ(c[16], "");  // no object number: no regime
    EXPECT_EQ(c[17], "N");
    EXPECT_EQ(c[18], "L"); // micro-company benefit of a global judgment
    EXPECT_EQ(c[30], "R"); // event REO
    EXPECT_EQ(c[33], "Aquisição de material de expediente   papel");
    EXPECT_EQ(c[42], "1234,50");
    EXPECT_EQ(c[43], "N"); // auction judged by lowest price
    EXPECT_EQ(c.mid(46, 4), (QStringList{"15/02/2024", "01/03/2024", "28/02/2024", "S"}));
    EXPECT_EQ(c.mid(50, 2), (QStringList{"", ""}));
    EXPECT_EQ(c.mid(52, 2), (QStringList{"F", "12345678909"})); // first winner by supplier code
    EXPECT_EQ(c[54], "1000,00");
    EXPECT_EQ(c.mid(55), (QStringList{"N", "", "", "", "N"}));
    // The second commission's line.
    const QStringList c2 = campos(linhas, QStringLiteral("7"), QStringLiteral("2"));
    ASSERT_EQ(c2.size(), 60);
    EXPECT_EQ(c2.mid(4, 3), (QStringList{"2", "2024", "G"}));
}

// The lines of one procurement, one per commission, tie on the file's order
// (modality, year, number); they come by their other columns, the
// commission's number among them, whatever order the links were keyed in.
TEST_F(LicitacaoTest, LinhasDeUmaLicitacaoPelaComissao)
{
    executaSql({QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA, TIPO) VALUES (0, '2024-01-05', '1/2024', 'E')"),
                QStringLiteral("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (1, 0)")});
    QStringList comissoes;
    for (const QString &l : gera())
        if (l.section(QLatin1Char('|'), 0, 0) == QLatin1String("7"))
            comissoes << l.section(QLatin1Char('|'), 3, 5);
    EXPECT_EQ(comissoes, (QStringList{"0|2024|E", "1|2023|P", "2|2024|G"}));
}

TEST_F(LicitacaoTest, AdesaoAAtaDeRegistroDePrecos)
{
    const QStringList c = campos(gera(), QStringLiteral("3"));
    ASSERT_EQ(c.size(), 60);
    EXPECT_EQ(c.mid(4, 3), (QStringList{"", "", ""})); // no commission
    EXPECT_EQ(c[9], "OUS");
    EXPECT_EQ(c[10], "INT"); // no event up to the end date
    EXPECT_EQ(c[11], "NSA");
    EXPECT_EQ(c[12], "I");
    EXPECT_EQ(c[13], "18/01/2024");
    EXPECT_EQ(c[15], "R");
    EXPECT_EQ(c[17], "");
    EXPECT_EQ(c.mid(20, 5), (QStringList{"A", "45/2023", "2023", "ATA 9", "30/11/2023"}));
    EXPECT_EQ(c[30], "");
    EXPECT_EQ(c.mid(31, 2), (QStringList{"11222333000181", "CONSÓRCIO GERENCIADOR"}));
    EXPECT_EQ(c.mid(50, 4), (QStringList{"E", "X1", "", ""}));
    EXPECT_EQ(c[54], "");
    EXPECT_EQ(c[59], "S"); // several entities
}

TEST_F(LicitacaoTest, ChamadaPublicaObraEDispensa)
{
    const QStringList linhas = gera();
    const QStringList cpc = campos(linhas, QStringLiteral("1"));
    ASSERT_EQ(cpc.size(), 60);
    EXPECT_EQ(cpc.mid(9, 3), (QStringList{"OUS", "ADH", "NSA"}));
    EXPECT_EQ(cpc[15], "O");
    EXPECT_EQ(cpc[34], ""); // the legal basis code only for direct contracting
    EXPECT_EQ(cpc.mid(35, 3), (QStringList{"14", "1", "11947/09"}));
    EXPECT_EQ(cpc.mid(38, 4), (QStringList(4, "15/01/2024")));
    EXPECT_EQ(cpc[43], "N"); // budget declared not secret
    EXPECT_EQ(cpc[44], "N");
    EXPECT_EQ(cpc[59], "N");

    const QStringList obra = campos(linhas, QStringLiteral("2"));
    ASSERT_EQ(obra.size(), 60);
    EXPECT_EQ(obra.mid(9, 3), (QStringList{"OSE", "ADH", "MPR"}));
    EXPECT_EQ(obra[12], "L"); // global price, every item in a lote
    EXPECT_EQ(obra[14], "LT");
    EXPECT_EQ(obra[16], "C");
    EXPECT_EQ(obra[25], "5");
    EXPECT_EQ(obra[43], "S");
    EXPECT_EQ(obra[42], "2500000,00");

    const QStringList dispensa = campos(linhas, QStringLiteral("5"));
    ASSERT_EQ(dispensa.size(), 60);
    EXPECT_EQ(dispensa.mid(34, 4), (QStringList{"OUTD", "17", "2", "Lei8.666"}));
    EXPECT_EQ(dispensa.mid(50, 5), (QStringList{"J", "99888777000166", "J", "99888777000166", ""}));
}

// The supplier of the direct contracting and of the adjudicated works is
// the least winning code that has a supplier row: a lower winning code
// without one is passed over, and a procurement whose only winner has none
// names no supplier.
TEST_F(LicitacaoTest, VencedorDeMenorCodigoComCadastro)
{
    executaSql({QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (11, 1, 5, 1, 1)"),
                QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (11, 2, 11, 1, 0)"),
                QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (10, 1, 6, 1, 1)")});
    const QStringList linhas = gera();
    const QStringList dispensa = campos(linhas, QStringLiteral("5"));
    ASSERT_EQ(dispensa.size(), 60);
    EXPECT_EQ(dispensa.mid(50, 4), (QStringList{"J", "99888777000166", "J", "99888777000166"}));
    const QStringList obra = campos(linhas, QStringLiteral("2"));
    ASSERT_EQ(obra.size(), 60);
    EXPECT_EQ(obra[10], "ADH");
    EXPECT_EQ(obra.mid(50, 4), (QStringList{"", "", "", ""}));
}

// The run's first winners, one per procurement with a winning bid whose
// code has a supplier row, with that supplier's document type and number.
// Added here: procurement 40 won by a supplier of no known kind and without
// a number, and 41 won only by a code without a supplier row.
TEST_F(LicitacaoTest, PrimeiroVencedorDaExecucao)
{
    executaSql({QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (14, 'SEM TIPO')"),
                QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (40, 1, 14, 1, 1)"),
                QStringLiteral("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM) VALUES (41, 1, 99, 1, 1)")});
    gera();
    QStringList vencedores;
    for (const db::Registro &r : lic->db().consulta(QStringLiteral(
             "SELECT NUMLIC, CODIF, TP_DOCUMENTO, NR_DOCUMENTO FROM QORVA_LC_PRIMEIRO_VENCEDOR ORDER BY NUMLIC")))
        vencedores << r.texto(0) + QLatin1Char(':') + r.texto(1) + QLatin1Char('/') + r.texto(2) + QLatin1Char('/') +
                          r.texto(3);
    EXPECT_EQ(vencedores, (QStringList{"1:11/F/12345678909", "2:13/E/X1", "11:12/J/99888777000166", "40:14/P/"}));
}

TEST_F(LicitacaoTest, AchadosSemNumeroEAno)
{
    const QStringList c = campos(gera(), QString());
    ASSERT_EQ(c.size(), 60);
    EXPECT_EQ(c.mid(1, 3), (QStringList{"", "", ""})); // still written, with an empty modality
    EXPECT_EQ(c.mid(9, 3), (QStringList{"", "ADH", ""}));
    EXPECT_EQ(c.mid(34, 4), (QStringList{"", "4", "0", "Lei13.979"}));
    QStringList achados;
    for (const auto &a : lic->execucao().erros().achados())
        achados << a.SEQ.trimmed() + QLatin1Char(' ') + a.TIPO + QLatin1Char(' ') + a.ID + QLatin1Char(' ') + a.ERRO;
    EXPECT_EQ(achados, (QStringList{"LIC01 LICITACAO LICITAÇÃO: [vazio] Número da Licitação não informado.",
                                    "LIC02 LICITACAO LICITAÇÃO: 000009/24 Ano da Licitação não informado."}));
    ASSERT_FALSE(lic->execucao().status().empty());
    EXPECT_EQ(lic->execucao().status().front().estado, exportacao::EstadoArquivo::ComErro);
}

// Integrated contracting needs its guarantee percentage: without one the
// field stays empty (never a zero) and the file lists the finding.
TEST_F(LicitacaoTest, PercentualDeGarantiaAusenteEAchado)
{
    executaSql({QStringLiteral("UPDATE CADLIC SET GARANTIA_PERC_VALOR_TCE = NULL WHERE NUMLIC = 10")});
    const QStringList obra = campos(gera(), QStringLiteral("2"));
    ASSERT_EQ(obra.size(), 60);
    EXPECT_EQ(obra[16], "C");
    EXPECT_EQ(obra[25], "");
    QStringList achados;
    for (const auto &a : lic->execucao().erros().achados())
        if (a.SEQ.trimmed() == QLatin1String("LIC03"))
            achados << a.ID + QLatin1Char(' ') + a.ERRO;
    EXPECT_EQ(achados, QStringList{"LICITAÇÃO: 000002/24 Percentual de garantia não informado ou inválido."});
}

TEST_F(LicitacaoTest, FinalDaLinhaPorVersaoDoLayout)
{
    gera();
    const db::Sql q = ConsultaLICITACAO(contexto());
    const auto linhas = lic->db().consulta(q);
    ASSERT_EQ(linhas.size(), 7u);
    for (const auto &r : linhas) {
        const bool adesao = r.texto(QStringLiteral("CD_TIPO_MODALIDADE")) == QLatin1String("RPO");
        EXPECT_TRUE(LinhaLICITACAO(r, LayoutLicitaCon::V1_3).endsWith(QStringLiteral("|N|")));
        EXPECT_EQ(LinhaLICITACAO(r, LayoutLicitaCon::V1_3).count(QLatin1Char('|')), 55);
        EXPECT_TRUE(LinhaLICITACAO(r, LayoutLicitaCon::V1_4).endsWith(QStringLiteral("|N|||")));
        EXPECT_TRUE(LinhaLICITACAO(r, LayoutLicitaCon::V1_4A).endsWith(adesao ? QStringLiteral("|N||||S")
                                                                             : QStringLiteral("|N||||N")));
    }
}

} // namespace
