-- The seven SELECT statements of one headless run, in the order it runs them (the
-- status grid at connect, then the export), verbatim from the code; run.sh checks
-- that each still appears there. One statement per line.
select iStatusId, sDescription from statusesconf;
select sVersion from version order by iDate desc limit 1;
select iId, sUser, bActive, iAccessLevel from users;
select iId, sFName, sSName, sCompany, sNIP, sStreet, sAddrBuild, sAddrLoc, sCity, sPostal, sEmail, sEmail2, sPhone, sPhone2, sDescription FROM clients;
select iTypeId, sDescription, bVisible from typesconf;
select sName, sValue, bRequired from fieldsconf;
select repairs.iId, sNum, iAddDate, iEndDate, sCost, sDefect, sSolution, sComment, iClientId, iSubmitterId, iTechnicanId, sHName, iHType, sField1, sField2, sField3, sField4, sField5, sField6, sField7, sField8, sField9, sField10, sField11, sField12, sField13, sField14, iStatus, iStoreStatus, iType from repairs left join hardware on (hardware.iId = repairs.iHardwareId);
