/*
 * Collects the findings of a run, refuses repeated ones and saves the list as XML. GravaErro()
 * fills two containers in step, the findings in order of arrival and a set of their keys for the
 * lookup; xml() turns the first into a packet and salva() writes it. The heading for the printed
 * list is read separately from the client record and the logo table.
 */
#include "ListaErros.h"

#include "ArquivoSaida.h"
#include "BaseDados.h"
#include "Banco.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace qorva::exportacao {

CabecalhoRelErros CabecalhoRelErrosCliente(Tdm &dm)
{
    // Reloaded first, so that the heading shows the record as it is now.
    dm.recarregaCliente();
    const db::Registro &cli = dm.cliente();
    CabecalhoRelErros c;
    c.nome = cli.texto(QStringLiteral("CLNT1"));
    c.endereco = cli.texto(QStringLiteral("ENDERE"));
    c.cnpj = cli.texto(QStringLiteral("CGC"));
    c.exercicio = dm.exercicio();
    // Without a row, or with a null picture, the logo stays empty.
    if (const auto logo = dm.Conexao().primeiro(QStringLiteral("SELECT FIRST 1 LOGO FROM LOGO")); logo && !logo->nulo(0))
        c.logo = logo->bytes(0);
    return c;
}

bool ListaErros::GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                           const QString &SOLUCAO)
{
    // Cut before the lookup, so findings are compared as they are stored: with an ID width of 60,
    // two IDs that differ only from the 61st character on count as one.
    const QString tipo = TIPO.left(larguras_.TIPO);
    const QString id = ID.left(larguras_.ID);
    if (!listados_.insert({tipo.toCaseFolded(), id.toCaseFolded()}).second)
        return false;
    // SOLUCAO is the one text kept whole; it is declared without a width in xml().
    achados_.push_back({SEQ.left(larguras_.SEQ), QStringLiteral("E"), tipo, id, ERRO.left(larguras_.ERRO), SOLUCAO});
    houveErro_ = true;
    return true;
}

void ListaErros::limpa()
{
    // Both containers must be emptied together: a key left behind would make the next run refuse a
    // finding that its list does not hold.
    achados_.clear();
    listados_.clear();
    houveErro_ = false;
}

QByteArray ListaErros::xml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    // Declares one column; width 0 stands for text of free length. The names must match the
    // attributes written for each ROW below.
    auto campo = [&](const QString &nome, int largura) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), nome);
        if (largura > 0) {
            w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("FixedChar"));
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(largura));
        } else {
            w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        }
    };
    campo(QStringLiteral("SEQ"), larguras_.SEQ);
    campo(QStringLiteral("STATUS"), 1);
    campo(QStringLiteral("TIPO"), larguras_.TIPO);
    campo(QStringLiteral("ID"), larguras_.ID);
    campo(QStringLiteral("ERRO"), larguras_.ERRO);
    campo(QStringLiteral("SOLUCAO"), 0);
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const auto &a : achados_) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        w.writeAttribute(QStringLiteral("SEQ"), a.SEQ);
        w.writeAttribute(QStringLiteral("STATUS"), a.STATUS);
        w.writeAttribute(QStringLiteral("TIPO"), a.TIPO);
        w.writeAttribute(QStringLiteral("ID"), a.ID);
        w.writeAttribute(QStringLiteral("ERRO"), a.ERRO);
        w.writeAttribute(QStringLiteral("SOLUCAO"), a.SOLUCAO);
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

// Only a failed write becomes false; any other exception goes on to the caller.
bool ListaErros::salva(const QString &caminho) const
{
    try {
        SubstituiArquivo(caminho, xml());
        return true;
    } catch (const ErroGravacao &) {
        return false;
    }
}

} // namespace qorva::exportacao
