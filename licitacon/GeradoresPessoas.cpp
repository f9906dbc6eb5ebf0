/*
 * Produces the records of persons, commissions and commission members, plus one file that has only
 * its header, and logs findings for missing values. In the generators with data, a statement
 * selects the rows, the checks run on each row, and its record is written whether or not findings
 * were logged. Persons and members are held in memory so the header can take their count first;
 * commissions are streamed, because their rows carry documents, and their records wait until the
 * end. The statements read the run's QORVA_LC_ tables, which must be filled beforehand.
 */
#include "GeradoresPessoas.h"

#include "TabelasLicitaCon.h"
#include "ServicosLicitaCon.h"
#include "funcoes.h"

#include <algorithm>


namespace qorva::licitacon {

namespace {

const QString kSolucaoFornecedor = QStringLiteral(
    "INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");
const QString kFimComissao =
    QStringLiteral("MODULO COMPRAS MENU 04.LICITAÇÕES > 04.03.CADASTRO DE COMISSÕES / PORTARIAS.");
// Built from kFimComissao, so it must stay below it: constants of one source file are initialised
// in the order they are written.
const QString kFimMembro = QStringLiteral("DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA. ") + kFimComissao;

// The columns of a person, the same in every select of the union.
QString colunasPessoa()
{
    // A null ESTRANGEIRO counts as N. A foreigner gets ESTRANGEIRO_DOC as the number and F as the
    // person type, whatever CODTIP says; the others get AUDESP_NUMERO, with J for CODTIP 01 and F
    // for 02. Any other CODTIP gives an empty type, which GeraPessoas reports as PES03. The
    // statement that uses these columns must supply the aliases des and tbm, and it sorts by
    // position, so the column order matters.
    return QStringLiteral(
               "SELECT DISTINCT SUBSTRING(des.NOME FROM 1 FOR 60) AS NM_PESSOA, ") +
           TipoDocumentoSql(QStringLiteral("des")) +
           QStringLiteral(
               " AS TP_DOCUMENTO, "
               "CASE WHEN COALESCE(des.ESTRANGEIRO, 'N') <> 'S' THEN des.AUDESP_NUMERO ELSE des.ESTRANGEIRO_DOC END "
               "AS NR_DOCUMENTO, "
               "CASE WHEN COALESCE(des.ESTRANGEIRO, 'N') <> 'S' AND des.CODTIP = '01' THEN 'J' "
               "WHEN COALESCE(des.ESTRANGEIRO, 'N') <> 'S' AND des.CODTIP = '02' THEN 'F' "
               "WHEN des.ESTRANGEIRO = 'S' THEN 'F' ELSE '' END AS TP_PESSOA, "
               "des.INEST, des.INSCIM, des.EMAIL, des.SITE, des.UF, tbm.CODIGO AS CD_MUNICIPIO_IBGE, des.ENDER, "
               "SUBSTRING(des.COMPL FROM 1 FOR 150) AS COMPL, des.BAIRRO, des.CEP, des.TELEF, des.CODIF, "
               "UPPER(des.CEPCI) AS MUNICIPIO ");
}

// The left join keeps a supplier whose city is not found: its city code is then null and PES14 can
// report it. State and name must both match, the name regardless of case, so cities of the same
// name in two states are not mixed.
const QString kMunicipio = QStringLiteral(
    " LEFT JOIN TABMUNICIPIO tbm ON tbm.UF = des.UF AND UPPER(tbm.NOMECIDADE) = UPPER(des.CEPCI) "
    "AND tbm.COCEP IS NOT NULL ");

// The send rows (alias z) with a document-bearing event and not yet sent,
// each with its procurement (CADLIC, alias given) and the joins that follow,
// found from the run's event summary: its rows are read once and each send
// row and procurement by its key, instead of every send row being read and
// its summary looked up.
QString LicitacoesComDocumento(const QString &processo, const QString &juncoes = {})
{
    // The text ends inside the WHERE clause: callers may only append conditions that begin with
    // AND, and further joins must come in through juncoes, which is placed before the WHERE. The
    // given alias fills both %1 marks, so the caller's own joins and conditions have to use it
    // too. The entity filter is not included; each caller adds it.
    return QStringLiteral("FROM QORVA_LC_EVENTOS e INNER JOIN CADLICITACAO z ON z.NLICITACAO = e.NUMLIC "
                          "INNER JOIN CADLIC %1 ON %1.NUMLIC = z.NUMLIC ")
               .arg(processo) +
           juncoes + QStringLiteral(" WHERE e.COM_DOCUMENTO = 'S' AND ") + CondicaoNaoEnviado(QStringLiteral("z"));
}

} // namespace

// Takes the act as a number, one separator and a four-digit year, and cuts the last five
// characters: 123/2024 gives 123. With five characters or fewer nothing is left. qMax keeps the
// length from going negative, which left() would take as a request for the whole text.
QString NumeroAto(const QString &portaria) { return portaria.left(qMax(0, int(portaria.size()) - 5)); }

// The last four characters, 2024 for 123/2024. A shorter text comes back whole, so the result is
// empty only when the act itself is.
QString AnoAto(const QString &portaria) { return portaria.size() >= 4 ? portaria.right(4) : portaria; }

// Gathers supplier codes from six sources with UNION, which also drops the codes repeated between
// sources, then reads the person's columns for that list alone. Values travel in the same db::Sql
// as the text with their placeholders, so a piece that is moved must keep its values with it.
db::Sql ConsultaPESSOAS(const ContextoLicitaCon &ctx)
{
    // The year is a lower bound on the procurement date for sources 2 to 4; a null DATAE fails the
    // test and leaves the procurement out. condProcesso opens with AND and names the alias a, so a
    // source that uses it needs CADLIC under that alias and a WHERE already open, which is what
    // WHERE 1 = 1 gives source 2.
    const qint64 ano = ctx.parametros.anoMinimo();
    // The conditions on the procurements whose persons the file lists (alias
    // "a", CADLIC) besides their send row's.
    const db::Sql condProcesso =
        db::Sql(QStringLiteral(" AND a.DATAE <= ? AND EXTRACT(YEAR FROM a.DATAE) >= ?"), {ctx.DtFim, ano}) +
        ctx.FILTRO_EMPRESA.sobre(QStringLiteral("a"));
    // The contracts with a document-bearing event, from the run's set of
    // them, each found by its key.
    const QString contratos = QStringLiteral("FROM QORVA_LC_CONTRATOS x INNER JOIN CONTRATOS b ON b.CODIGO = x.CONTRATO ");
    // This piece opens the WHERE, so any join for a contract source has to come between contratos
    // and it.
    const QString condContrato = QStringLiteral(" WHERE ") + CondicaoNaoEnviado(QStringLiteral("b"));
    // The suppliers' codes first, each source on its own narrow rows, and the
    // supplier's columns and city once per supplier: the same persons as
    // joining every source row to the suppliers, without the many repeats of
    // a commission member or a bidder.
    // 1. commission members (each commission once, however many procurements it judges)
    db::Sql k = QStringLiteral("SELECT qm.CODIF FROM (SELECT DISTINCT lc.CODCOMISS FROM LICITCOMISS lc "
                               "INNER JOIN CADLIC y ON y.NUMLIC = lc.NUMLIC") +
                ctx.FILTRO_EMPRESA.sobre(QStringLiteral("y")) +
                db::Sql(QStringLiteral(") c INNER JOIN COMISSAO cm ON cm.CODCOMISS = c.CODCOMISS "
                                       "INNER JOIN MEMBROS m ON m.CODCOMISS = cm.CODCOMISS "
                                       "INNER JOIN QORVA_LC_MEMBROS qm ON qm.CPF = m.CPF WHERE cm.DATA <= ?"),
                        {ctx.DtFim});
    // 2. bidders of the last session: the run found each send row with a
    // document-bearing event not yet sent with its procurement's last
    // session (one without sessions has no bidders to give)
    k += QStringLiteral(" UNION SELECT d.CODIF FROM QORVA_LC_SESSOES s INNER JOIN CADLIC a ON a.NUMLIC = s.NUMLIC "
                        "INNER JOIN PROLICS d ON d.NUMLIC = s.NUMLIC AND d.SESSAO = s.SESSAO WHERE 1 = 1") +
         condProcesso;
    // 3. quoted suppliers of the price surveys
    k += QStringLiteral(" UNION SELECT v.CODIF ") +
         LicitacoesComDocumento(QStringLiteral("a"), QStringLiteral("INNER JOIN QORVA_LC_ORCAMENTOS o ON "
                                                                    "o.NUMLIC = a.NUMLIC INNER JOIN FCADORC v ON "
                                                                    "v.ID_CADORC = o.ID_CADORC")) +
         condProcesso;
    // 4. appellants
    k += QStringLiteral(" UNION SELECT ril.CODIF FROM CADLIC a INNER JOIN CADLICITACAO z ON z.NUMLIC = a.NUMLIC "
                        "INNER JOIN QORVA_EVENTO ev ON ev.NUMLIC = z.NLICITACAO "
                        "INNER JOIN QORVA_DOCUMENTO doc ON doc.CODEVENTO = ev.CODEVENTO "
                        "INNER JOIN RECURSO_INTERPOSICAO_LIC ril ON ril.NUMLIC = doc.NUMLIC "
                        "AND ril.SESSAO = doc.SESSAO AND ril.COD_RECURSO = doc.COD_RECURSO WHERE ") +
         CondicaoEventoComDocumentoLicitacao(QStringLiteral("z")) + QStringLiteral(" AND ") +
         CondicaoNaoEnviado(QStringLiteral("z")) + condProcesso +
         QStringLiteral(" AND ev.TIPO = 'L' AND ev.TIPO_DOCUMENTO IS NOT NULL AND ev.TIPO_DOCUMENTO <> ''");
    // 5. contract parties and 6. contract responsibles, of every entity
    k += QStringLiteral(" UNION SELECT b.CODIF ") + contratos + condContrato;
    // The responsibles hang on the contract's CODIGO through their own NUMERO column.
    k += QStringLiteral(" UNION SELECT cr.CODIF ") + contratos +
         QStringLiteral("INNER JOIN CONTRATOS_RESPONSAVEL cr ON cr.NUMERO = b.CODIGO") + condContrato;
    // The inner join drops codes without a supplier row. Rows are sorted by name, supplier code
    // and city code, which are positions 1, 16 and 10 of the seventeen columns in colunasPessoa; a
    // column added there means renumbering here.
    return colunasPessoa() + QStringLiteral("FROM (") + k +
           QStringLiteral(") k INNER JOIN DESFOR des ON des.CODIF = k.CODIF") + kMunicipio +
           db::ordemPorPosicoes({1, 16, 10}, 17);
}

QString LinhaPESSOAS(const db::Registro &r)
{
    // The record has twenty fields in a fixed order. The empty ones, the fifth and the eighth to
    // tenth, hold their places so that the later fields do not shift. ENDER feeds two fields: its
    // text is the fifteenth and its STRZERO value the sixteenth. The PES codes in GeraPessoas
    // follow these positions, so PES13 is about field 13, the UF.
    auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
    // Free texts keep the record in one line and its fields apart.
    return LinhaLicitaCon({
        t("TP_DOCUMENTO").trimmed(), t("NR_DOCUMENTO"), t("TP_PESSOA").trimmed(), TextoLicitaCon(t("NM_PESSOA")),
        QString(), STRZERO(t("INEST"), 30), t("INSCIM"), QString(), QString(), QString(), t("EMAIL"), t("SITE"),
        t("UF"), t("CD_MUNICIPIO_IBGE"), TextoLicitaCon(t("ENDER")), STRZERO(t("ENDER"), 5),
        TextoLicitaCon(t("COMPL")), TextoLicitaCon(t("BAIRRO")), STRZERO(t("CEP"), 8), t("TELEF"),
    });
}

void GeraPessoas(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraPessoas")));
    const db::Sql consulta = ConsultaPESSOAS(ctx);
    const std::vector<db::Registro> linhas = servicos.db().consulta(consulta);
    // The count is written before the first record, so each row must end in exactly one registro
    // call. Skipping a row in the loop would make the header disagree with the file.
    a.cabecalho(int(linhas.size()));
    for (const db::Registro &r : linhas) {
        auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
        const QString codif = t("CODIF");
        const QString id = QStringLiteral("FORNECEDOR: ") + codif + QStringLiteral(", NOME: ") + t("NM_PESSOA");
        // An empty identification or solution falls back to the supplier's, so a check passes its
        // own only where it differs: PES04 leaves the name out because the name is what is
        // missing, and PES14 adds a note to the solution.
        auto erro = [&](const char *seq, const QString &texto, const QString &ident = {}, const QString &sol = {}) {
            a.GravaErro(QLatin1String(seq), ident.isEmpty() ? id : ident, texto,
                        sol.isEmpty() ? kSolucaoFornecedor : sol);
        };
        const QString tpDoc = t("TP_DOCUMENTO").trimmed();
        const QString tpPessoa = t("TP_PESSOA").trimmed();
        // The same expression as field 16 of the record, so PES16 and PES17 judge the value that
        // is written.
        const QString nrEndereco = STRZERO(t("ENDER"), 5);
        if (tpDoc.isEmpty())
            erro("PES01", QStringLiteral("Tipo de Documento não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), "
                                         "J(CNPJ), P(Identificador Provisório)]."));
        if (ehVazio(t("NR_DOCUMENTO")))
            erro("PES02", QStringLiteral("Número do Documento não Informado."));
        if (tpPessoa.isEmpty())
            erro("PES03", QStringLiteral("Tipo de Pessoa não Informado. [Valores Válidos: C(Consórcio), F(Física), "
                                         "J(Jurídica), S(Sociedade de Propósito Específico)]."));
        if (ehVazio(t("NM_PESSOA")))
            erro("PES04", QStringLiteral("Nome da Pessoa não Informado."), QStringLiteral("FORNECEDOR: ") + codif);
        // The address is asked of natural persons (foreigners included) and companies only.
        if (tpPessoa == QLatin1String("F") || tpDoc == QLatin1String("J")) {
            // Person type F or document type J is enough to get here. A row with person type J and
            // document type P, for example, passes over PES13 to PES17.
            if (ehVazio(t("UF")))
                erro("PES13", QStringLiteral("Sigla da UF do Endereço da Pessoa não Informado."));
            if (ehVazio(t("CD_MUNICIPIO_IBGE")))
                erro("PES14", QStringLiteral("Código do IBGE do Município não informado ou não encontrado."), {},
                     kSolucaoFornecedor + QStringLiteral(" OBS: ALTERE O FORNECEDOR E INFORME UMA CIDADE VÁLIDA, OU "
                                                         "VERIFIQUE SE O CAMPO UF ESTÁ SEM PREENCHER."));
            if (ehVazio(t("ENDER")))
                erro("PES15", QStringLiteral("Nome do Logradouro não Informado."));
            if (ehVazio(nrEndereco))
                erro("PES16", QStringLiteral("Número do endereço do Logradouro não Informado."));
            // A complement is asked for only when the number is missing too; either one of them
            // satisfies this check.
            if (ehVazio(t("COMPL")) && ehVazio(nrEndereco))
                erro("PES17", QStringLiteral("Complemento do Endereço não Informado."));
        }
        a.registro(LinhaPESSOAS(r));
    }
    a.fecha();
}

void GeraMembroCons(const ContextoLicitaCon &, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraMembroCons")));
    // No statement is run: the header announces zero records and none follow, so the file is
    // produced without data.
    a.cabecalho(0);
    a.fecha();
}

// The document name is put together in SQL: slashes become hyphens and dots are removed, then the
// extension is added with its own dot, outside the replacements. Commission 12 with act 45/2023
// and extension pdf gives Comissao_12_45-2023.pdf. A null part makes the whole concatenation null,
// so a missing act or extension yields no name, a case GeraComissao handles. The columns are read
// by position, so a change to the select list must be repeated in comissao::Coluna.
db::Sql ConsultaCOMISSAO(const ContextoLicitaCon &ctx)
{
    // One row per commission: the procurements it judges only select it, so
    // the document is read once; they are gathered once, not per commission.
    return db::Sql(QStringLiteral(
                       "SELECT e.CODCOMISS AS NR_COMISSAO, EXTRACT(YEAR FROM e.DATA) AS ANO_COMISSAO, "
                       "e.TIPO AS TP_COMISSAO, e.DATA AS DT_DESIGNACAO, e.DT_INI_PI AS DT_INICIO_VIGENCIA, "
                       "e.DT_FIM_PI AS DT_FINAL_VIGENCIA, "
                       "CAST(REPLACE(REPLACE('Comissao_' || e.CODCOMISS || '_' || e.PORTARIA, '/', '-'), '.', '') || "
                       "'.' || e.TPARQDIGITAL AS VARCHAR(200)) AS NOME_ARQUIVO_DOCUMENTO, e.TPARQDIGITAL, e.ARQDIGITAL "
                       "FROM (SELECT DISTINCT d.CODCOMISS ")) +
           LicitacoesComDocumento(QStringLiteral("c"), QStringLiteral("INNER JOIN LICITCOMISS d ON d.NUMLIC = c.NUMLIC")) +
           ctx.FILTRO_EMPRESA.sobre(QStringLiteral("c")) +
           db::Sql(QStringLiteral(") k INNER JOIN COMISSAO e ON e.CODCOMISS = k.CODCOMISS WHERE e.DATA <= ? ORDER BY 1"),
                   {ctx.DtFim});
}

namespace comissao {
// Columns by position, in the order ConsultaCOMISSAO selects them.
enum Coluna { NR_COMISSAO, ANO_COMISSAO, TP_COMISSAO, DT_DESIGNACAO, DT_INICIO_VIGENCIA, DT_FINAL_VIGENCIA,
              NOME_ARQUIVO_DOCUMENTO, TPARQDIGITAL, ARQDIGITAL };
}

namespace {

// The record carries the name its document was saved under.
QString linhaComissao(const db::LinhaTipada &r, const QString &nomeDocumento)
{
    using namespace comissao;
    // Seven fields, the document name last. When no name could be formed the field is still
    // written, empty.
    return LinhaLicitaCon({r.texto(NR_COMISSAO), r.texto(ANO_COMISSAO), r.texto(TP_COMISSAO), r.texto(DT_DESIGNACAO),
                           r.texto(DT_INICIO_VIGENCIA), r.texto(DT_FINAL_VIGENCIA), nomeDocumento});
}

// Whether a blob column, read as text, holds nothing but blanks; read a
// segment at a time, never held whole.
bool documentoEmBranco(const db::LinhaTipada &r, int coluna)
{
    // Starting from true makes a blob without segments count as blank. The first other byte turns
    // the result false, and the later segments cannot turn it back.
    bool branco = true;
    r.blob(coluna, [&](QByteArrayView parte) {
        branco = branco && std::all_of(parte.begin(), parte.end(), [](char c) {
                     // The cast matters where char is signed: byte 0xA0 would then be -96 and
                     // never equal 160. The blanks are the space, the codes 9 to 13 from tab to
                     // carriage return, and 0xA0, the non-breaking space of Latin-1.
                     const auto b = static_cast<unsigned char>(c);
                     return b == ' ' || (b >= '\t' && b <= '\r') || b == 0xA0;
                 });
    });
    return branco;
}

} // namespace


void GeraComissao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraComissao")));
    // Read once through typed rows: each document goes from the database
    // straight to its file; the records wait aside until the header can
    // carry their count.
    servicos.db().percorre(ConsultaCOMISSAO(ctx), {.colunas = {comissao::ARQDIGITAL}}, [&](const db::LinhaTipada &r) {
        using namespace comissao;
        auto t = [&](comissao::Coluna coluna) { return r.texto(coluna); };
        const QString numero = t(NR_COMISSAO);
        const QString id = QStringLiteral("COMISSÃO: ") + numero;
        auto erro = [&](const char *seq, const QString &ident, const QString &texto, const QString &solucao) {
            a.GravaErro(QLatin1String(seq), ident, texto, solucao + QLatin1Char(' ') + kFimComissao);
        };
        // A document without an act or extension has no name to be saved
        // under; a blank one is no document.
        const QString nome = t(NOME_ARQUIVO_DOCUMENTO).isEmpty() ? QString()
                                                                 : a.nomeDocumento(t(NOME_ARQUIVO_DOCUMENTO), id);
        // With a name, the blob is saved and the call tells whether there was a document; without
        // one it is only scanned and nothing is saved. So a commission with a real document but no
        // act raises no COM00, though its name field stays empty.
        const bool temDocumento = nome.isEmpty() ? !documentoEmBranco(r, ARQDIGITAL)
                                                 : a.documento(nome, r, ARQDIGITAL, DocumentoAusente::EmBrancoTexto);
        if (!temDocumento)
            erro("COM00", id, QStringLiteral("Comissão sem Documento informado."),
                 QStringLiteral("RELACIONE UM DOCUMENTO COM A COMISSÃO QUE ESTÁ SENDO GERADA."));
        // The usual identification would end in an empty number here, so this finding carries a
        // fixed mark instead.
        if (ehVazio(numero))
            erro("COM01", QStringLiteral("COMISSÃO: [vazio]"), QStringLiteral("Número da comissão não informado."),
                 QStringLiteral("INFORME O NÚMERO DA COMISSÃO QUE ESTÁ SENDO GERADA."));
        if (ehVazio(t(ANO_COMISSAO)))
            erro("COM02", id, QStringLiteral("Ano da Comissão não informado."),
                 QStringLiteral("INFORME O ANO DA COMISSÃO QUE ESTÁ SENDO GERADA."));
        if (ehVazio(t(TP_COMISSAO)))
            erro("COM03", id,
                 QStringLiteral("Tipo de Comissão não informado. [Valores Válidos: E(Especial), G(Pregão), "
                                "P(Permanente), S(Servidor Designado)]"),
                 QStringLiteral("INFORME O TIPO DA COMISSÃO QUE ESTÁ SENDO GERADA."));
        if (ehVazio(t(DT_DESIGNACAO)))
            erro("COM04", id, QStringLiteral("Data de Designação não informada."),
                 QStringLiteral("INFORME A DATA DE DESIGNAÇÃO DA COMISSÃO QUE ESTÁ SENDO GERADA."));
        if (ehVazio(t(DT_INICIO_VIGENCIA)))
            erro("COM05", id, QStringLiteral("Data de Inicio de Vigência não informada."),
                 QStringLiteral("INFORME A DATA DE INICIO DA VIGÊNCIA DA COMISSÃO QUE ESTÁ SENDO GERADA."));
        // Takes the name that was handed to a.documento, not the one the query built, so that the
        // record and the saved file agree.
        a.adia(linhaComissao(r, nome));
    });
    // Must come after the last row, when the number of deferred records is known, and before the
    // file is closed.
    a.escreveAdiados();
    a.fecha();
}

// A link with a null CODIGO brings in all members of the commission, one with a code just that
// member. With members 1, 2 and 3 and two links, one null and one for member 2, the join gives
// four rows and the removal of repeats leaves three. The left joins keep a member who has no
// supplier row; CODIF and NOME are then null, and the member still gets a record.
db::Sql ConsultaMEMCOMISSAO(const ContextoLicitaCon &ctx)
{
    // The commissions' links to the procurements of the file, each once
    // however many procurements share it, and the members of each: all of a
    // commission linked as a whole (no member named), else the one named;
    // the rows repeated by the two ways a member is linked go in the sort.
    const db::Sql membros =
        QStringLiteral("SELECT ") + TipoDocumentoSql(QStringLiteral("c")) +
        QStringLiteral(" AS TP_DOCUMENTO_MEMBRO, b.CODCOMISS AS NR_COMISSAO, "
                       "EXTRACT(YEAR FROM b.DATA) AS ANO_COMISSAO, b.TIPO AS TP_COMISSAO, "
                       "a.CPF, a.CARGO, a.CARGOTP, b.DATA AS DT_DESIGNACAO, b.PORTARIA, c.CODIF, c.NOME, "
                       "a.CARGO_ENTIDADE FROM (SELECT DISTINCT d.CODCOMISS, d.CODIGO ") +
        LicitacoesComDocumento(QStringLiteral("y"), QStringLiteral("INNER JOIN LICITCOMISS d ON d.NUMLIC = y.NUMLIC")) +
        ctx.FILTRO_EMPRESA.sobre(QStringLiteral("y")) +
        db::Sql(QStringLiteral(") d INNER JOIN MEMBROS a ON a.CODCOMISS = d.CODCOMISS AND "
                               "(d.CODIGO IS NULL OR d.CODIGO = a.CODIGO) "
                               "INNER JOIN COMISSAO b ON b.CODCOMISS = a.CODCOMISS "
                               "LEFT JOIN QORVA_LC_MEMBROS cm ON cm.CPF = a.CPF "
                               "LEFT JOIN DESFOR c ON c.CODIF = cm.CODIF WHERE b.DATA <= ?"),
                {ctx.DtFim});
    // Sorts by document type, commission, CPF and supplier code, by their positions in the select
    // list; 12 matches the number of columns selected and has to follow any change to them.
    return db::distintasOrdenadas(membros, {1, 2, 5, 10}, 12);
}

namespace {

// The trimmed text must equal a table entry exactly, case and accents included. Any other value
// returns an empty string, which becomes field 7 of the record and is also what raises MCS07.
QString tipoCargo(const QString &cargoTp)
{
    static const QList<QPair<QString, QString>> tabela = {
        {QStringLiteral("Agente Político"), QStringLiteral("A")},
        {QStringLiteral("Cargo Comissão"), QStringLiteral("C")},
        {QStringLiteral("Emprego Temporário"), QStringLiteral("T")},
        {QStringLiteral("Servidor Efetivo"), QStringLiteral("E")},
        {QStringLiteral("Outra"), QStringLiteral("O")},
    };
    for (const auto &p : tabela)
        if (cargoTp.trimmed() == p.first)
            return p.second;
    return {};
}

// The same exact lookup for the duty on the commission. Entries may share a letter: Membro and
// Suplente both give M. The record and the MCS08 check both call this function, so a new duty
// needs only a row in the table.
QString tipoAtribuicao(const QString &cargo)
{
    static const QList<QPair<QString, QString>> tabela = {
        {QStringLiteral("Leiloeiro"), QStringLiteral("L")},     {QStringLiteral("Membro"), QStringLiteral("M")},
        {QStringLiteral("Suplente"), QStringLiteral("M")},      {QStringLiteral("Presidente"), QStringLiteral("P")},
        {QStringLiteral("Secretario"), QStringLiteral("S")},    {QStringLiteral("Servidor Designado"), QStringLiteral("D")},
        {QStringLiteral("Pregoeiro"), QStringLiteral("G")},     {QStringLiteral("Equipe de Apoio"), QStringLiteral("A")},
    };
    for (const auto &p : tabela)
        if (cargo.trimmed() == p.first)
            return p.second;
    return {};
}

} // namespace

QString LinhaMEMCOMISSAO(const db::Registro &r)
{
    auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
    const QString portaria = t("PORTARIA");
    // Eleven fields, whose positions the codes MCS04 to MCS11 follow. CPF is reduced to its
    // digits, and line breaks in CARGO become spaces so that the record stays on one line. The
    // closing bars are added after the line is built, so they are not part of the field list.
    return LinhaLicitaCon({t("NR_COMISSAO"), t("ANO_COMISSAO"), t("TP_COMISSAO"), t("TP_DOCUMENTO_MEMBRO").trimmed(),
                           SoNumero(t("CPF")), TrocaQuebraLinha(t("CARGO"), QStringLiteral(" ")),
                           tipoCargo(t("CARGOTP")), tipoAtribuicao(t("CARGO")), t("DT_DESIGNACAO"),
                           NumeroAto(portaria), AnoAto(portaria)},
                          true) +
           QStringLiteral("|||");
}

void GeraMemComissao(const ContextoLicitaCon &ctx, ServicosLicitaCon &servicos)
{
    ArquivoLicitaCon a = servicos.abreArquivo(*ItemLicitaConPorNome(QStringLiteral("GeraMemComissao")));
    const db::Sql consulta = ConsultaMEMCOMISSAO(ctx);
    const std::vector<db::Registro> linhas = servicos.db().consulta(consulta);
    a.cabecalho(int(linhas.size()));
    for (const db::Registro &r : linhas) {
        auto t = [&](const char *coluna) { return r.texto(QLatin1String(coluna)); };
        const QString idFornecedor =
            QStringLiteral("FORNECEDOR: ") + t("CODIF") + QStringLiteral(", NOME: ") + t("NOME");
        const QString cargo = TrocaQuebraLinha(t("CARGO"), QStringLiteral(" "));
        const QString idMembro = QStringLiteral("COMISSÃO: ") + t("NR_COMISSAO") + QStringLiteral(", FUNÇÃO: ") +
                                 cargo + QStringLiteral(", CARGO:") + t("CARGO_ENTIDADE") + QStringLiteral(", NOME:") +
                                 t("NOME");
        // For the findings about the member's place in the commission, MCS06 to MCS11. MCS04 and
        // MCS05 are logged directly instead, since they name the supplier and point to the
        // supplier registration.
        auto membro = [&](const char *seq, const QString &texto, const QString &inicio) {
            a.GravaErro(QLatin1String(seq), idMembro, texto, inicio + QLatin1Char(' ') + kFimMembro);
        };
        const QString portaria = t("PORTARIA");
        if (ehVazio(t("TP_DOCUMENTO_MEMBRO")))
            a.GravaErro(QStringLiteral("MCS04"), idFornecedor,
                        QStringLiteral("Tipo de Documento do Membro da comissão não Informado. [Valores Válidos: "
                                       "E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."),
                        kSolucaoFornecedor);
        // Tests the digits alone, as the record writes them: a CPF made up only of dots and dashes
        // counts as missing.
        if (SoNumero(t("CPF")).isEmpty())
            a.GravaErro(QStringLiteral("MCS05"), idFornecedor,
                        QStringLiteral("Número de Documento do Membro da comissão não Informado."), kSolucaoFornecedor);
        if (ehVazio(cargo))
            membro("MCS06", QStringLiteral("Cargo do membro da comissão nâo informado."), QStringLiteral("INFORME O CARGO"));
        if (tipoCargo(t("CARGOTP")).isEmpty())
            membro("MCS07",
                   QStringLiteral("Tipo de cargo do membro da comissão nâo informado. [Valores Válidos: A(Agente "
                                  "Político), C(Comissionado), E(Efetivo), O(Outros), P(Empregado Público), "
                                  "T(Empregado Temporário)]"),
                   QStringLiteral("INFORME O TIPO DE CARGO"));
        if (tipoAtribuicao(t("CARGO")).isEmpty())
            membro("MCS08",
                   QStringLiteral("Tipo de Atribuição do membro da comissão nâo informado. [Valores Válidos:  A(Equipe "
                                  "de Apoio), D(Servidor Designado), G(Pregoeiro), L(Leiloeiro), M(Membro/Suplente), "
                                  "P(Presidente), S(Secretário)]"),
                   QStringLiteral("INFORME O TIPO DE ATRIBUIÇÃO"));
        if (ehVazio(t("DT_DESIGNACAO")))
            membro("MCS09", QStringLiteral("Data de Designação do membro da comissão nâo informado."),
                   QStringLiteral("INFORME A DATA DE DESIGNAÇÃO"));
        // An act of five characters or fewer has no number part: 2024 alone raises MCS10 but
        // passes MCS11.
        if (ehVazio(NumeroAto(portaria)))
            membro("MCS10", QStringLiteral("Nr. do Ato de Designação do membro da comissão nâo informado."),
                   QStringLiteral("INFORME O NÚMERO DO ATO DE DESIGNAÇÃO"));
        if (ehVazio(AnoAto(portaria)))
            membro("MCS11", QStringLiteral("Ano do Ato de Designação do membro da comissão nâo informado."),
                   QStringLiteral("INFORME O ANO DO ATO DE DESIGNAÇÃO"));
        // Written after the findings too, since the header has already counted this row.
        a.registro(LinhaMEMCOMISSAO(r));
    }
    a.fecha();
}

} // namespace qorva::licitacon
